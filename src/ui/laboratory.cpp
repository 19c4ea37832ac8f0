#include "ui/laboratory.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QWidget>

#include "ui/device_window.h"
#include "ui/governor_window.h"
#include "ui/main_window.h"

namespace gl {

LaboratoryOptions LaboratoryOptionsFrom(const QStringList& arguments)
{
    LaboratoryOptions o;
    o.Start = arguments.contains(QStringLiteral("--start"));
    return o;
}

Laboratory::Laboratory(const LaboratoryOptions& options) : plant_(std::make_unique<Plant>()), start_(options.Start)
{
    const std::filesystem::path root =
        options.DataRoot.empty() ? std::filesystem::path(DefaultDataRoot().toStdString()) : options.DataRoot;
    // The installation's folders and gensetlab.ini, before any window.
    const InstallationLoad installation = LoadInstallation(root);
    installation_ = installation.Settings;
    if (!installation.Ok) problems_ = installation.Message;
    const QString dataRoot = QString::fromStdString(root.string());

    // Every window once, in this order; each lives until the program ends.
    // 1. The operator desk, the application's main window; its creation
    //    loads the settings and starts the plant up.
    main_ = std::make_unique<TMainForm>(*plant_, installation_);
    if (!main_->StartUpProblems().empty())
        problems_ += (problems_.empty() ? "" : "\n") + main_->StartUpProblems();
    // 2. The governor panel TTSForm.
    ts_ = std::make_unique<TTSForm>(*plant_, dataRoot);
    // 3. The excitation panel TLCForm: made here once it exists.
    // 4. The synchronizer panel TTQForm: made here once it exists.
    // 5. The protection panel TBHForm (it refreshes itself every 100 ms):
    //    made here once it exists.
    // 6. The data monitor window TDataForm: an empty window nothing shows.
    dataForm_ = std::make_unique<QWidget>();
    dataForm_->setObjectName(QStringLiteral("DataForm"));
    // 7. The numeric keypad TInputForm: each device screen opens it modally
    //    over the field it edits, made for that edit.
    // 8. The live data view TViewData: made here once it exists.
    // 9. The load dialog TLoad (modal): made here once it exists.
    // 10. The infinite-bus dialog TSyetemPower: made here once it exists.
    // 11. The about box TAboutSoftware: made here once it exists.
    // 12. The wave display TWaveDisp: made here once it exists.
    // 13. The history window THistoryF: made here once it exists.
    // 14. The login dialog TLoadOn: made here once it exists; it calls
    //     MainForm().SetLoggedIn() and SetSimulationRunning().
    // 15. The server connection dialog TConnectH: made here once it exists.

    DeskWindows w;
    w.TSForm = ts_.get();
    TTSForm* ts = ts_.get();
    // The display tick's screens: governor, excitation, synchronizer.
    w.RefreshScreens.push_back([ts] { ts->RefreshScreen(); });
    main_->SetWindows(std::move(w));
}

Laboratory::~Laboratory() = default;

void Laboratory::Show()
{
    main_->show();
    if (start_) {
        main_->SetLoggedIn(true);
        main_->SetStatusText(1, QStringLiteral("教师启动"));
        main_->SetSimulationRunning(1);
    }
}

int RunLaboratory(QApplication& app, const LaboratoryOptions& options)
{
    Laboratory lab(options);
    if (!lab.StartUpProblems().empty())
        QMessageBox::warning(nullptr, QStringLiteral("告警信息"), QString::fromStdString(lab.StartUpProblems()));
    // Closing the desk ends the program, whatever other window is open.
    QObject::connect(&lab.MainForm(), &TMainForm::Closed, &app, &QApplication::quit, Qt::QueuedConnection);
    lab.Show();
    return app.exec();
}

}  // namespace gl
