// GensetLab, the laboratory's desktop program.
//   gensetlab [--data-root DIR]
//   gensetlab --snapshot FOLDER [--data-root DIR] [--scenario FILE]
//   gensetlab --help
// For now it opens the speed governor's screen over a plant started from the
// settings stores (the factory settings on a first start), with the
// simulation and the display running, and a small strip "操作台" standing in
// for the operator desk that opens the four device windows. With --snapshot
// it shows nothing: it renders every device window and page into PNG files
// (after running a scenario, when one is named) and ends.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/plant_state.h"
#include "desk/actions.h"
#include "scenario/scenario_runner.h"
#include "sim/factory_settings.h"
#include "sim/simulation.h"
#include "store/installation.h"
#include "store/scenario_commands.h"
#include "store/settings_store.h"
#include "store/wave_file.h"
#include "ui/device_window.h"
#include "ui/excitation_window.h"
#include "ui/fonts.h"
#include "ui/governor_window.h"
#include "ui/local_clock.h"
#include "ui/protection_window.h"
#include "ui/single_instance.h"
#include "ui/snapshots.h"
#include "ui/synchronizer_window.h"
#include "ui/translations.h"

namespace {

constexpr const char* kUsage =
    "usage: gensetlab [--data-root DIR]\n"
    "       gensetlab --snapshot FOLDER [--data-root DIR] [--scenario FILE]\n"
    "       gensetlab --help\n";

struct Options {
    bool Snapshot = false;
    QString SnapshotFolder;
    std::optional<QString> DataRoot;
    std::optional<QString> Scenario;
};

// Our own options; Qt has taken its own (-platform …) out of the list before.
std::optional<Options> ParseOptions(const QStringList& args, QString& problem)
{
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](const char* name) -> std::optional<QString> {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                problem = QStringLiteral("%1 后面缺少参数").arg(QString::fromLatin1(name));
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == QLatin1String("--snapshot")) {
            const auto v = value("--snapshot");
            if (!v) return std::nullopt;
            o.Snapshot = true;
            o.SnapshotFolder = *v;
        } else if (a == QLatin1String("--data-root")) {
            o.DataRoot = value("--data-root");
            if (!o.DataRoot) return std::nullopt;
        } else if (a == QLatin1String("--scenario")) {
            o.Scenario = value("--scenario");
            if (!o.Scenario) return std::nullopt;
        } else {
            problem = QStringLiteral("未知的参数 '%1'").arg(a);
            return std::nullopt;
        }
    }
    if (o.Scenario && !o.Snapshot) {
        problem = QStringLiteral("--scenario 只能与 --snapshot 一起使用");
        return std::nullopt;
    }
    return o;
}

// Whether the command line asks for snapshots, looked up before Qt starts:
// snapshots are drawn offscreen, so nothing appears even on a desktop.
bool WantsSnapshot(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--snapshot") == 0) return true;
    return false;
}

void Fail(const QString& message)
{
    std::cerr << "gensetlab: " << message.toStdString() << '\n';
}

// The data root named with --data-root must be an existing folder: nothing is
// created for a mistyped one.
std::optional<QString> DataRootProblem(const QString& root)
{
    const QFileInfo info(root);
    if (!info.exists()) return QStringLiteral("--data-root 指定的文件夹不存在：%1").arg(root);
    if (!info.isDir()) return QStringLiteral("--data-root 指定的不是文件夹：%1").arg(root);
    if (!info.isReadable() || !info.isExecutable()) return QStringLiteral("无法访问 --data-root 指定的文件夹 %1").arg(root);
    return std::nullopt;
}

// Where the device screens' pictures come from: the data root's "图形/" when
// it holds pictures, else the program's own folder, where the build draws
// them (a fresh data root gets an empty "图形/" at the first start).
QString PictureRoot(const QString& dataRoot)
{
    const QDir pictures(dataRoot + QStringLiteral("/图形"));
    if (!pictures.entryList({QStringLiteral("*.bmp")}, QDir::Files).isEmpty()) return dataRoot;
    return gl::DefaultDataRoot();
}

// The plant as the program starts: the four devices' settings from their
// stores (a missing store is created with the factory settings; a damaged
// one leaves its device on them), then the start-up.
void StartPlant(gl::Plant& p, const QString& root, const std::function<void(const QString&)>& warn)
{
    gl::ApplyFactorySettings(p);
    const gl::SettingsStoreResult settings = gl::LoadAllSettings(p, root.toStdString());
    if (!settings.Ok()) warn(QString::fromStdString(settings.Message()));
    gl::StartUp(p);
}

// gensetlab --snapshot: 0 when every picture was written, 1 with a message
// otherwise.
int RunSnapshot(const Options& o)
{
    const QString root = o.DataRoot.value_or(gl::DefaultDataRoot());
    if (o.DataRoot) {
        if (auto problem = DataRootProblem(*o.DataRoot)) {
            Fail(*problem);
            return 1;
        }
    }
    auto plant = std::make_unique<gl::Plant>();
    gl::Plant& p = *plant;
    if (o.Scenario) {
        // The same runner as gensetlab-cli's, with the same store commands.
        QFile file(*o.Scenario);
        if (QFileInfo(*o.Scenario).isDir()) {
            Fail(QStringLiteral("无法读取脚本 %1：这是一个文件夹").arg(*o.Scenario));
            return 1;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(QStringLiteral("无法读取脚本 %1：%2").arg(*o.Scenario, file.errorString()));
            return 1;
        }
        const QByteArray text = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            Fail(QStringLiteral("无法读取脚本 %1：%2").arg(*o.Scenario, file.errorString()));
            return 1;
        }
        gl::PrepareScenarioPlant(p);
        gl::ScenarioRunner runner(p, std::cout, std::cerr);
        gl::DataRootOptions store;
        store.DataRoot = root.toStdString();
        store.DataRootGiven = o.DataRoot.has_value();
        gl::AddStoreCommands(runner, store);
        std::istringstream script(text.toStdString());
        const int code = runner.Run(script, o.Scenario->toStdString());
        if (code != gl::kScenarioOk) {
            Fail(QStringLiteral("脚本 %1 未正常结束（退出码 %2），未生成截图").arg(*o.Scenario).arg(code));
            return 1;
        }
    } else {
        StartPlant(p, root, [](const QString& m) { Fail(m); });
    }
    // The screens print the time the pictures are taken; nothing else of
    // the state is touched.
    p.ClockNow = gl::LocalClockNow();
    gl::FormatClockTexts(p.ClockNow);

    std::vector<gl::Snapshot> shots = gl::RenderDeviceSnapshots(p, PictureRoot(root));
    for (std::vector<gl::Snapshot> more : {gl::RenderDialogSnapshots(p), gl::RenderRecordSnapshots(p, root)})
        for (gl::Snapshot& s : more) shots.push_back(std::move(s));
    const gl::SnapshotWrite written = gl::WriteSnapshots(shots, o.SnapshotFolder);
    if (!written.Ok) {
        Fail(written.Message);
        return 1;
    }
    std::cout << "gensetlab: " << written.Written << " snapshots in " << o.SnapshotFolder.toStdString() << '\n';
    return 0;
}

// Until the operator desk exists, a small strip stands in for it: the three
// devices' start toggles, and the keys that open the four device windows.
class InterimDesk : public QWidget {
public:
    InterimDesk(gl::Plant& p, const std::vector<std::pair<QString, QWidget*>>& windows) : p_(p)
    {
        setWindowTitle(QStringLiteral("操作台"));
        auto* layout = new QHBoxLayout(this);
        AddToggle(layout, QStringLiteral("调速启动"), gl::ToggleGovernorStart, [](const gl::Plant& q) { return q.TsRun.Running == 1; });
        AddToggle(layout, QStringLiteral("励磁启动"), gl::ToggleExcitationStart, [](const gl::Plant& q) { return q.LcRun.Running == 1; });
        AddToggle(layout, QStringLiteral("同期启动"), gl::ToggleSynchronizerStart, [](const gl::Plant& q) { return q.TqRun.Running == 1; });
        layout->addSpacing(16);
        for (const auto& [name, window] : windows) {
            auto* open = new QPushButton(name, this);
            layout->addWidget(open);
            QWidget* w = window;
            connect(open, &QPushButton::clicked, w, [w] {
                w->show();
                w->raise();
                w->activateWindow();
            });
        }
    }

    // The toggles show whether their device runs, whoever started it.
    void Follow()
    {
        for (const Toggle& t : toggles_) t.Button->setChecked(t.Running(p_));
    }

private:
    struct Toggle {
        QPushButton* Button;
        bool (*Running)(const gl::Plant&);
    };

    void AddToggle(QHBoxLayout* layout, const QString& name, void (*toggle)(gl::Plant&), bool (*running)(const gl::Plant&))
    {
        auto* b = new QPushButton(name, this);
        b->setCheckable(true);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, toggle] {
            toggle(p_);
            Follow();
        });
        toggles_.push_back({b, running});
    }

    gl::Plant& p_;
    std::vector<Toggle> toggles_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (WantsSnapshot(argc, argv)) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("GensetLab"));
    gl::InstallFontSubstitutions();
    gl::InstallQtTranslations(app);

    const QStringList args = QApplication::arguments();
    if (args.size() == 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
        std::cout << kUsage;
        return 0;
    }
    QString problem;
    const std::optional<Options> options = ParseOptions(args, problem);
    if (!options) {
        Fail(problem);
        std::cerr << kUsage;
        return 1;
    }
    if (options->Snapshot) return RunSnapshot(*options);

    const QString root = options->DataRoot.value_or(gl::DefaultDataRoot());
    if (options->DataRoot) {
        if (auto bad = DataRootProblem(root)) {
            Fail(*bad);
            return 1;
        }
    }
    auto warn = [](const QString& m) { QMessageBox::warning(nullptr, QStringLiteral("告警信息"), m); };

    // Plant is large and lives for the whole run.
    auto plant = std::make_unique<gl::Plant>();
    gl::Plant& p = *plant;
    // As the desk's creation will: the installation's folders, then the four
    // devices' settings, then the start-up. One program per data root, held
    // until the program ends, before any store is touched.
    const gl::DataRootLock instance(root.toStdString());
    if (!instance.Held()) return gl::ReportDataRootTaken(instance);
    const gl::InstallationLoad installation = gl::LoadInstallation(root.toStdString());
    if (!installation.Ok) warn(QString::fromStdString(installation.Message));
    StartPlant(p, root, warn);
    gl::DisplayTick(p, gl::LocalClockNow());

    // The windows are made in the program's order and live for the whole run.
    const QString pictures = PictureRoot(root);
    gl::TTSForm tsForm(p, pictures);
    gl::TLCForm lcForm(p, pictures);
    gl::TTQForm tqForm(p, pictures);
    gl::TBHForm bhForm(p, pictures);
    tsForm.show();

    InterimDesk desk(p, {{QStringLiteral("调速装置"), &tsForm},
                         {QStringLiteral("励磁装置"), &lcForm},
                         {QStringLiteral("同期装置"), &tqForm},
                         {QStringLiteral("保护装置"), &bhForm}});
    desk.Follow();
    desk.move(tsForm.x(), tsForm.y() + tsForm.frameGeometry().height() + 10);
    desk.show();

    // Every 1QF close leaves a wave record in 录波数据/; a failed write is
    // shown, in one window that the next failure reuses.
    QMessageBox waveWarning(QMessageBox::Warning, QStringLiteral("告警信息"), QString());
    waveWarning.setModal(false);
    gl::WaveFileStepServices services(root.toStdString(), [&waveWarning](const gl::WaveFileWrite& w) {
        if (w.Ok) return;
        waveWarning.setText(QStringLiteral("录波数据未写入：") + QString::fromStdString(w.Message));
        waveWarning.show();
    });

    QTimer timer1;  // simulation step
    timer1.setInterval(gl::TimerIntervalMs(1));
    QObject::connect(&timer1, &QTimer::timeout, [&p, &services] { gl::RunStep(p, services); });

    // Display tick: the governor's, the regulator's and the synchronizer's
    // screens first (the relay's refreshes itself), then the clock they
    // print next time.
    QTimer timer2;
    timer2.setInterval(100);
    QObject::connect(&timer2, &QTimer::timeout, [&] {
        tsForm.RefreshScreen();
        lcForm.RefreshScreen();
        tqForm.RefreshScreen();
        gl::DisplayTick(p, gl::LocalClockNow());
        desk.Follow();
    });

    timer1.start();
    timer2.start();
    return app.exec();
}
