#pragma once
// The whole laboratory as the desktop program starts it: the plant, every
// window created once in its order, the desk's timers wired to them, and the
// message loop.

#include <QStringList>
#include <filesystem>
#include <memory>
#include <string>

#include "core/plant_state.h"
#include "store/installation.h"
#include "store/records_destination.h"

class QApplication;
class QWidget;

namespace gl {

class TMainForm;
class TTSForm;
class TLCForm;
class TTQForm;
class TBHForm;
class TViewData;
class TLoad;
class TSyetemPower;
class TAboutSoftware;
class TWaveDisp;
class THistoryF;
class AccountSession;

struct LaboratoryOptions {
    std::filesystem::path DataRoot;   // empty: the executable's folder
    // Unlocks the desk and starts the simulation without a login: for a
    // teacher's machine (and for looking at the program) until the login
    // is there.
    bool Start = false;
    // How the records destination of the installation's [records] section
    // retries and sends (tests shorten the retry interval).
    RecordsOptions Records;
};


class Laboratory {
public:
    explicit Laboratory(const LaboratoryOptions& options);
    ~Laboratory();
    Laboratory(const Laboratory&) = delete;
    Laboratory& operator=(const Laboratory&) = delete;

    Plant& State() { return *plant_; }
    const InstallationSettings& Installation() const { return installation_; }
    // What went wrong while reading the installation and the settings.
    const std::string& StartUpProblems() const { return problems_; }
    TMainForm& MainForm() { return *main_; }
    TTSForm& TSForm() { return *ts_; }
    TLCForm& LCForm() { return *lc_; }
    TTQForm& TQForm() { return *tq_; }
    TBHForm& BHForm() { return *bh_; }
    AccountSession& Accounts() { return *accounts_; }
    THistoryF& HistoryF() { return *history_; }
    TWaveDisp& WaveDisp() { return *wave_; }
    // Where data records and wave records go, and where the history and
    // wave windows read them from.
    RecordsDestination& Records() { return *records_; }
    // The logged-in account and its rights, as the record windows see them
    // (nobody logged in: no account).
    RecordsViewer Viewer() const;

    // Shows the main window; with the start option also unlocks the desk
    // and starts the simulation.
    void Show();

private:
    std::unique_ptr<Plant> plant_;
    InstallationSettings installation_;
    std::string problems_;
    bool start_ = false;
    // Before the windows: they hand it work until they are gone.
    std::unique_ptr<RecordsDestination> records_;
    std::unique_ptr<TMainForm> main_;
    std::unique_ptr<TTSForm> ts_;
    std::unique_ptr<TLCForm> lc_;
    std::unique_ptr<TTQForm> tq_;
    std::unique_ptr<TBHForm> bh_;
    std::unique_ptr<QWidget> dataForm_;
    std::unique_ptr<TViewData> viewData_;
    std::unique_ptr<TLoad> load_;
    std::unique_ptr<TSyetemPower> systemPower_;
    std::unique_ptr<TAboutSoftware> about_;
    std::unique_ptr<TWaveDisp> wave_;
    std::unique_ptr<THistoryF> history_;
    std::unique_ptr<AccountSession> accounts_;
};

// Runs the laboratory to its end: problems found at start are shown, the
// main window is shown, the message loop runs until it closes. Returns the
// program's exit status.
int RunLaboratory(QApplication& app, const LaboratoryOptions& options);

}  // namespace gl
