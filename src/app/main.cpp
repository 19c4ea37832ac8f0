// GensetLab, the laboratory's desktop program. For now it opens the speed
// governor's screen over a plant started from the factory settings, with the
// simulation and the display running.

#include <QApplication>
#include <QTimer>
#include <memory>

#include "core/factory_settings.h"
#include "core/plant_state.h"
#include "core/simulation.h"
#include "governor/ts_device.h"
#include "panel/device_window.h"
#include "panel/fonts.h"
#include "panel/local_clock.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("GensetLab"));
    gl::InstallFontSubstitutions();

    // Plant is large and lives for the whole run.
    auto plant = std::make_unique<gl::Plant>();
    gl::Plant& p = *plant;
    gl::ApplyFactorySettings(p);
    gl::StartUp(p);
    gl::DisplayTick(p, gl::LocalClockNow());

    gl::TTSForm tsForm(p, gl::DefaultDataRoot());
    tsForm.show();

    QTimer timer1;  // simulation step
    timer1.setInterval(gl::TimerIntervalMs(1));
    QObject::connect(&timer1, &QTimer::timeout, [&p] { gl::SimulationStep(p); });

    QTimer timer2;  // display tick: screens first, then the clock they print next time
    timer2.setInterval(100);
    QObject::connect(&timer2, &QTimer::timeout, [&p, &tsForm] {
        tsForm.RefreshScreen();
        gl::DisplayTick(p, gl::LocalClockNow());
    });

    timer1.start();
    timer2.start();
    return app.exec();
}
