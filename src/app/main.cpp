// GensetLab, the laboratory's desktop program: the operator desk and every
// window of the laboratory over one plant (ui/laboratory.h).
//   gensetlab [--data-root DIR] [--lang zh|en] [--start]
//   gensetlab --snapshot FOLDER [--data-root DIR] [--lang zh|en] [--scenario FILE]
//   gensetlab --help
// --start unlocks the desk and starts the simulation without a login (a
// teacher's start). With --snapshot it shows nothing: it renders every
// window and page into PNG files (after running a scenario, when one is
// named) and ends. --lang chooses the language of everything the program
// shows and says, over [desk] language of gensetlab.ini (Chinese when
// neither names one).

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
#include "ui/laboratory.h"
#include "ui/main_window.h"
#include "ui/local_clock.h"
#include "ui/protection_window.h"
#include "ui/single_instance.h"
#include "ui/snapshots.h"
#include "ui/synchronizer_window.h"
#include "ui/language.h"
#include "ui/translations.h"

namespace {

constexpr const char* kUsage =
    "usage: gensetlab [--data-root DIR] [--lang zh|en] [--start]\n"
    "       gensetlab --snapshot FOLDER [--data-root DIR] [--lang zh|en] [--scenario FILE]\n"
    "       gensetlab --help\n"
    "  --lang zh|en  the language of the program (Chinese or English), over\n"
    "                [desk] language of gensetlab.ini; Chinese when neither is given\n";

struct Options {
    bool Start = false;      // the desk unlocked and the simulation running, without a login
    bool Snapshot = false;
    QString SnapshotFolder;
    std::optional<QString> DataRoot;
    std::optional<QString> Scenario;
    std::optional<gl::UiLanguage> Language;
};

// Our own options; Qt has taken its own (-platform …) out of the list before.
// o holds what was read up to a problem.
bool ParseOptions(const QStringList& args, Options& o, QString& problem)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](const char* name) -> std::optional<QString> {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                problem = QCoreApplication::translate("gensetlab", "%1 后面缺少参数").arg(QString::fromLatin1(name));
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == QLatin1String("--start")) {
            o.Start = true;
        } else if (a == QLatin1String("--snapshot")) {
            const auto v = value("--snapshot");
            if (!v) return false;
            o.Snapshot = true;
            o.SnapshotFolder = *v;
        } else if (a == QLatin1String("--data-root")) {
            o.DataRoot = value("--data-root");
            if (!o.DataRoot) return false;
        } else if (a == QLatin1String("--scenario")) {
            o.Scenario = value("--scenario");
            if (!o.Scenario) return false;
        } else if (a == QLatin1String("--lang")) {
            const auto v = value("--lang");
            if (!v) return false;
            o.Language = gl::ParseLanguageName(*v);
            if (!o.Language) {
                problem = QCoreApplication::translate("gensetlab", "--lang 的值 '%1' 无效：应为 zh（中文）或 en（英文）").arg(*v);
                return false;
            }
        } else {
            problem = QCoreApplication::translate("gensetlab", "未知的参数 '%1'").arg(a);
            return false;
        }
    }
    if (o.Scenario && !o.Snapshot) {
        problem = QCoreApplication::translate("gensetlab", "--scenario 只能与 --snapshot 一起使用");
        return false;
    }
    return true;
}

// Whether the command line asks for snapshots, looked up before Qt starts:
// snapshots are drawn offscreen, so nothing appears even on a desktop.
bool WantsSnapshot(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--snapshot") == 0) return true;
    return false;
}

bool NoScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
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
    if (!info.exists()) return QCoreApplication::translate("gensetlab", "--data-root 指定的文件夹不存在：%1").arg(root);
    if (!info.isDir()) return QCoreApplication::translate("gensetlab", "--data-root 指定的不是文件夹：%1").arg(root);
    if (!info.isReadable() || !info.isExecutable()) return QCoreApplication::translate("gensetlab", "无法访问 --data-root 指定的文件夹 %1").arg(root);
    return std::nullopt;
}

// The plant as the program starts: the four devices' settings from their
// stores (a missing store is created with the factory settings; a damaged
// one leaves its device on them), then the start-up.
void StartPlant(gl::Plant& p, const QString& root, const std::function<void(const QString&)>& warn)
{
    gl::ApplyFactorySettings(p);
    const gl::SettingsStoreResult settings = gl::LoadAllSettings(p, root.toStdString());
    if (!settings.Ok()) warn(gl::UiText(settings.Message()));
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
            Fail(QCoreApplication::translate("gensetlab", "无法读取脚本 %1：这是一个文件夹").arg(*o.Scenario));
            return 1;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(QCoreApplication::translate("gensetlab", "无法读取脚本 %1：%2").arg(*o.Scenario, file.errorString()));
            return 1;
        }
        const QByteArray text = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            Fail(QCoreApplication::translate("gensetlab", "无法读取脚本 %1：%2").arg(*o.Scenario, file.errorString()));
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
            Fail(QCoreApplication::translate("gensetlab", "脚本 %1 未正常结束（退出码 %2），未生成截图").arg(*o.Scenario).arg(code));
            return 1;
        }
    } else {
        StartPlant(p, root, [](const QString& m) { Fail(m); });
    }
    // The screens print the time the pictures are taken; nothing else of
    // the state is touched.
    p.ClockNow = gl::LocalClockNow();
    gl::FormatClockTexts(p.ClockNow);

    std::vector<gl::Snapshot> shots = gl::RenderDeviceSnapshots(p, gl::PictureRoot(root));
    shots.push_back({QStringLiteral("desk.png"), gl::RenderDeskSnapshot(p, gl::LoadInstallation(root.toStdString()).Settings)});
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

}  // namespace

int main(int argc, char** argv)
{
    if (WantsSnapshot(argc, argv)) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("GensetLab"));
    gl::InstallFontSubstitutions();

    const QStringList args = QApplication::arguments();
    if (args.size() == 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
        std::cout << kUsage;
        return 0;
    }
    // The language first, so that everything said from here on is in it:
    // --lang, else the installation's, as far as the options could be read.
    Options read;
    QString problem;
    const bool parsed = ParseOptions(args, read, problem);
    QString installationProblem;
    const gl::UiLanguage language =
        read.Language.value_or(gl::LanguageOfInstallation(read.DataRoot.value_or(gl::DefaultDataRoot()), &installationProblem));
    const gl::LanguageSetUp set = gl::InstallLanguage(app, language);
    if (!installationProblem.isEmpty()) Fail(installationProblem);
    if (!set.Ok) {
        Fail(set.Message);
        if (parsed && !read.Snapshot && !NoScreen())
            QMessageBox::warning(nullptr, QStringLiteral("GensetLab"), set.Message);
    }
    if (!parsed) {
        Options again;
        ParseOptions(args, again, problem);   // the problem in the language now spoken
        Fail(problem);
        std::cerr << kUsage;
        return 1;
    }
    const Options& options = read;
    if (options.Snapshot) return RunSnapshot(options);

    const QString root = options.DataRoot.value_or(gl::DefaultDataRoot());
    if (options.DataRoot) {
        if (auto bad = DataRootProblem(root)) {
            Fail(*bad);
            return 1;
        }
    }
    // One program per data root, held until the program ends, before any
    // store is touched.
    const gl::DataRootLock instance(root.toStdString());
    if (!instance.Held()) return gl::ReportDataRootTaken(instance);

    gl::LaboratoryOptions lab;
    lab.DataRoot = root.toStdString();
    lab.Start = options.Start;
    return gl::RunLaboratory(app, lab);
}
