#include "ui/laboratory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QObject>
#include <QWidget>

#include "ui/about_dialog.h"
#include "ui/account_session.h"
#include "ui/close_question.h"
#include "ui/device_window.h"
#include "ui/excitation_window.h"
#include "ui/governor_window.h"
#include "ui/history_window.h"
#include "ui/language.h"
#include "ui/live_data_window.h"
#include "ui/load_dialog.h"
#include "ui/main_window.h"
#include "ui/protection_window.h"
#include "ui/synchronizer_window.h"
#include "ui/system_power_dialog.h"
#include "ui/wave_window.h"

namespace gl {

Laboratory::Laboratory(const LaboratoryOptions& options) : plant_(std::make_unique<Plant>()), start_(options.Start)
{
    const std::filesystem::path root =
        options.DataRoot.empty() ? std::filesystem::path(DefaultDataRoot().toStdString()) : options.DataRoot;
    // The installation's folders and gensetlab.ini, before any window.
    const InstallationLoad installation = LoadInstallation(root);
    installation_ = installation.Settings;
    if (!installation.Ok) problems_ = installation.Message;
    const QString dataRoot = QString::fromStdString(root.string());
    // The records destination of [records]: the local files, or the records
    // server with its own thread; a setting it cannot use is told at start.
    records_ = RecordsDestination::ForInstallation(root, options.Records);
    if (!records_->StartupMessage().empty())
        problems_ += (problems_.empty() ? "" : "\n") + records_->StartupMessage();

    // Every window once, in this order; each lives until the program ends.
    // 1. The operator desk, the application's main window; its creation
    //    loads the settings and starts the plant up.
    main_ = std::make_unique<TMainForm>(*plant_, installation_);
    main_->SetRecordsDestination(records_.get());
    if (!main_->StartUpProblems().empty())
        problems_ += (problems_.empty() ? "" : "\n") + main_->StartUpProblems();
    // The device screens' pictures: the data root's own, or the program's.
    const QString pictures = PictureRoot(dataRoot);
    // 2. - 5. The four device panels; the protection panel refreshes itself
    //    every 100 ms, the synchronizer's rotates its alarm line every second.
    ts_ = std::make_unique<TTSForm>(*plant_, pictures);
    lc_ = std::make_unique<TLCForm>(*plant_, pictures);
    tq_ = std::make_unique<TTQForm>(*plant_, pictures);
    bh_ = std::make_unique<TBHForm>(*plant_, pictures);
    // 6. The data monitor window TDataForm: an empty window nothing shows.
    dataForm_ = std::make_unique<QWidget>();
    dataForm_->setObjectName(QStringLiteral("DataForm"));
    // 7. The numeric keypad TInputForm: each device screen opens it modally
    //    over the field it edits, made for that edit.
    // 8. The live data view TViewData, refreshing every 500 ms from now on.
    viewData_ = std::make_unique<TViewData>(*plant_);
    // 9. - 11. The load dialog (modal), the infinite-bus dialog, the about box.
    load_ = std::make_unique<TLoad>(*plant_);
    systemPower_ = std::make_unique<TSyetemPower>(*plant_);
    about_ = std::make_unique<TAboutSoftware>(QString::fromStdString(installation_.Caption));
    // 12. - 13. The wave display and the history window.
    wave_ = std::make_unique<TWaveDisp>(dataRoot);
    history_ = std::make_unique<THistoryF>(dataRoot);
    // With a records server both read through the destination, as the
    // logged-in account may see them.
    if (records_->UsesServer()) {
        auto viewer = [this] { return Viewer(); };
        wave_->SetRecordsSource(records_.get(), viewer);
        history_->SetRecordsSource(records_.get(), viewer);
    }
    // 14. - 15. The login dialog TLoadOn and the server connection dialog
    //     TConnectH, opened by the account menu's session over the desk.
    TMainForm* deskForm = main_.get();
    DeskSession session;
    session.SetSimulationRunning = [deskForm](bool on) { deskForm->SetSimulationRunning(on ? 1 : 0); };
    session.SetControlsEnabled = [this, deskForm] {
        const T_LOGINDATA& login = accounts_->Login();
        deskForm->SetLoggedIn(login.LoggedIn);
        // The records made from now on are this account's; logging out
        // leaves them without one.
        records_->SetAccount(login.LoggedIn ? login.LoginAccount : std::string());
        history_->ViewerChanged();
        wave_->ViewerChanged();
    };
    session.SetStatusText = [deskForm](int panel, const QString& text) { deskForm->SetStatusText(panel, text); };
    session.SetAccountMenus = [deskForm](bool download, bool login) {
        deskForm->MenuAction("N7")->setVisible(download);
        deskForm->MenuAction("N5")->setVisible(login);
    };
    accounts_ = std::make_unique<AccountSession>(installation_, std::move(session));

    DeskWindows w;
    w.TSForm = ts_.get();
    w.LCForm = lc_.get();
    w.TQForm = tq_.get();
    w.BHForm = bh_.get();
    w.ViewData = viewData_.get();
    w.SystemPower = systemPower_.get();
    w.WaveDisp = wave_.get();
    w.HistoryF = history_.get();
    w.AboutSoftware = about_.get();
    TLoad* load = load_.get();
    w.ShowLoad = [load] {
        load->RefreshColours();
        load->exec();
    };
    TTSForm* ts = ts_.get();
    TLCForm* lc = lc_.get();
    TTQForm* tq = tq_.get();
    // The display tick's screens, in their order: governor, excitation,
    // synchronizer (the protection panel has its own timer).
    w.RefreshScreens.push_back([ts] { ts->RefreshScreen(); });
    w.RefreshScreens.push_back([lc] { lc->RefreshScreen(); });
    w.RefreshScreens.push_back([tq] { tq->RefreshScreen(); });
    Plant* plant = plant_.get();
    TMainForm* desk = main_.get();
    // "数据记录" goes to the records destination (the desk's own path).
    TWaveDisp* wave = wave_.get();
    w.WaveWritten = [wave](const RecordWrite& written) {
        if (!written.WaveFile.empty()) wave->OfferRecord(QString::fromStdString(written.WaveFile.string()));
        else if (written.Ok && !written.RecordKey.empty()) wave->OfferServerRecord(written.RecordKey);
    };
    // The close question; the window closes whatever the answer.
    w.CloseQuery = [desk, plant, root] {
        AskSaveOnClose(desk, *plant, root);
        return true;
    };
    AccountSession* accounts = accounts_.get();
    w.DownloadAccounts = [accounts, deskForm] { accounts->N7Click(deskForm); };
    w.Login = [accounts, deskForm] { accounts->N5Click(deskForm); };
    main_->SetWindows(std::move(w));
}

Laboratory::~Laboratory() = default;

RecordsViewer Laboratory::Viewer() const
{
    RecordsViewer v;
    if (!accounts_) return v;   // the windows are being made: nobody yet
    const T_LOGINDATA& login = accounts_->Login();
    if (login.LoggedIn) {
        v.Account = login.LoginAccount;
        v.Rights = login.UserRights;
    }
    return v;
}

void Laboratory::Show()
{
    main_->show();
    if (start_) {
        main_->SetLoggedIn(true);
        main_->SetStatusText(1, QCoreApplication::translate("Laboratory", "教师启动"));
        main_->SetSimulationRunning(1);
    }
}

int RunLaboratory(QApplication& app, const LaboratoryOptions& options)
{
    Laboratory lab(options);
    if (!lab.StartUpProblems().empty())
        QMessageBox::warning(nullptr, QCoreApplication::translate("Laboratory", "告警信息"),
                             UiText(lab.StartUpProblems()));
    // Closing the desk ends the program, whatever other window is open.
    QObject::connect(&lab.MainForm(), &TMainForm::Closed, &app, &QApplication::quit, Qt::QueuedConnection);
    lab.Show();
    return app.exec();
}

}  // namespace gl
