// GensetLab, the laboratory's desktop program. For now it opens the speed
// governor's screen over a plant started from the settings stores (the
// factory settings on a first start), with the simulation and the display
// running.

#include <QApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "sim/factory_settings.h"
#include "core/plant_state.h"
#include "sim/simulation.h"
#include "ui/governor_window.h"
#include "desk/actions.h"
#include "ui/device_window.h"
#include "ui/fonts.h"
#include "ui/local_clock.h"
#include "ui/single_instance.h"
#include "ui/translations.h"
#include "store/settings_store.h"
#include "store/installation.h"
#include "store/wave_file.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("GensetLab"));
    gl::InstallFontSubstitutions();
    gl::InstallQtTranslations(app);

    // Plant is large and lives for the whole run.
    auto plant = std::make_unique<gl::Plant>();
    gl::Plant& p = *plant;
    // As the desk's creation will: the installation's folders, then the four
    // devices' settings from their stores (a missing store is created with
    // the factory settings; a damaged one leaves its device on them).
    const std::filesystem::path root = gl::DefaultDataRoot().toStdString();
    // One program per data root, held until the program ends.
    const gl::DataRootLock instance(root);
    if (!instance.Held()) return gl::ReportDataRootTaken(instance);
    gl::ApplyFactorySettings(p);
    const gl::InstallationLoad installation = gl::LoadInstallation(root);
    if (!installation.Ok)
        QMessageBox::warning(nullptr, QStringLiteral("告警信息"), QString::fromStdString(installation.Message));
    const gl::SettingsStoreResult settings = gl::LoadAllSettings(p, root);
    if (!settings.Ok())
        QMessageBox::warning(nullptr, QStringLiteral("告警信息"), QString::fromStdString(settings.Message()));
    gl::StartUp(p);
    gl::DisplayTick(p, gl::LocalClockNow());

    gl::TTSForm tsForm(p, gl::DefaultDataRoot());
    tsForm.show();

    // Until the operator desk exists, a small strip carries its governor
    // start toggle, so the screen's one-key start can be tried.
    QWidget desk;
    desk.setWindowTitle(QStringLiteral("操作台"));
    auto* layout = new QHBoxLayout(&desk);
    auto* start = new QPushButton(QStringLiteral("调速启动"), &desk);
    start->setCheckable(true);
    layout->addWidget(start);
    QObject::connect(start, &QPushButton::clicked, [&p, start] {
        gl::ToggleGovernorStart(p);
        start->setChecked(p.TsRun.Running == 1);
    });
    desk.move(tsForm.x(), tsForm.y() + tsForm.frameGeometry().height() + 10);
    desk.show();

    // Every 1QF close leaves a wave record in 录波数据/; a failed write is
    // shown, in one window that the next failure reuses.
    QMessageBox waveWarning(QMessageBox::Warning, QStringLiteral("告警信息"), QString());
    waveWarning.setModal(false);
    gl::WaveFileStepServices services(root, [&waveWarning](const gl::WaveFileWrite& w) {
        if (w.Ok) return;
        waveWarning.setText(QStringLiteral("录波数据未写入：") + QString::fromStdString(w.Message));
        waveWarning.show();
    });

    QTimer timer1;  // simulation step
    timer1.setInterval(gl::TimerIntervalMs(1));
    QObject::connect(&timer1, &QTimer::timeout, [&p, &services] { gl::RunStep(p, services); });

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
