// A hand tool for looking at the governor's window in a real display: the
// plant runs from the factory settings, the governor is started as the main
// panel's start key would, a one-key start is pressed on the screen after one
// second, and with "--page 1" the parameter key is pressed after the given
// number of seconds; "--keypad" then opens the keypad of the "KP" field and
// types 12.5 into it. Not part of the program.

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "sim/factory_settings.h"
#include "sim/simulation.h"
#include "ui/governor_window.h"
#include "governor/screen_tables.h"
#include "ui/device_window.h"
#include "ui/fonts.h"
#include "ui/keypad_dialog.h"
#include "ui/local_clock.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    gl::InstallFontSubstitutions();
    const QStringList args = app.arguments();
    const int page = args.contains(QStringLiteral("--page")) ? args.at(args.indexOf(QStringLiteral("--page")) + 1).toInt() : 0;
    const int pageAfterMs =
        args.contains(QStringLiteral("--after")) ? args.at(args.indexOf(QStringLiteral("--after")) + 1).toInt() * 1000 : 4000;
    const QString root = args.contains(QStringLiteral("--root")) ? args.at(args.indexOf(QStringLiteral("--root")) + 1)
                                                                 : gl::DefaultDataRoot();

    auto plant = std::make_unique<gl::Plant>();
    gl::Plant& p = *plant;
    gl::ApplyFactorySettings(p);
    gl::StartUp(p);
    gl::DisplayTick(p, gl::LocalClockNow());
    p.TsRun.Running = 1;

    gl::TTSForm form(p, root);
    form.move(40, 40);
    form.show();

    auto centre = [&form](int id) {
        for (const gl::GRAPHICGROUP& g : form.Screen().Tables().Pages)
            for (const gl::BUTTONDATA& b : g.Buttons)
                if (b.Id == id) return QPoint(b.Left + b.Width / 2, b.Top + b.Height / 2);
        return QPoint(-1, -1);
    };
    auto press = [&form](QPoint at) {
        form.Screen().PressAt(at.x(), at.y());
        form.Screen().ReleaseAt(at.x(), at.y());
    };

    QTimer timer1;
    QObject::connect(&timer1, &QTimer::timeout, [&p] { gl::SimulationStep(p); });
    timer1.start(gl::TimerIntervalMs(1));
    QTimer timer2;
    QObject::connect(&timer2, &QTimer::timeout, [&p, &form] {
        form.RefreshScreen();
        gl::DisplayTick(p, gl::LocalClockNow());
    });
    timer2.start(100);
    QTimer::singleShot(1000, [&] { press(centre(1)); });
    if (page == 1) QTimer::singleShot(pageAfterMs, [&] { press(centre(0)); });
    if (page == 1 && args.contains(QStringLiteral("--keypad"))) {
        QTimer::singleShot(pageAfterMs + 1500, [&] {
            using K = gl::KeypadKey;
            for (K k : {K::Digit1, K::Digit2, K::Point, K::Digit5}) {
                QTimer::singleShot(300, [k] {
                    if (auto* pad = qobject_cast<gl::TInputForm*>(QApplication::activeModalWidget())) pad->Press(k);
                });
            }
        });
        QTimer::singleShot(pageAfterMs + 1000, [&] { form.Screen().ClickValue(0); });
    }
    return app.exec();
}
