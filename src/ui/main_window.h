#pragma once
// The operator desk TMainForm: the laboratory's main window. A one-line
// diagram stretched over the client area carries the breaker and device
// ellipses, the four device pictures, the captions, the value labels and the
// fourteen needle meters; a toolbar opens the other windows; a three-panel
// status bar shows the plant's state, the login and a scrolling banner. The
// window owns the simulation's three timers: Timer1 steps the laboratory,
// Timer2 is the display tick, Timer3 the once-a-second refresh.

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/plant_state.h"
#include "desk/banner.h"
#include "desk/controls.h"
#include "desk/labels.h"
#include "desk/layout.h"
#include "desk/meters.h"
#include "store/installation.h"
#include "store/records_destination.h"
#include "store/wave_file.h"

class QAction;
class QLabel;
class QMenu;
class QMessageBox;
class QScrollArea;
class QSlider;
class QToolButton;

namespace gl {

class DevicePicture;
class DiagramArea;
class EllipseControl;
class MeterWidget;
class TMainForm;

// The step services of the desk: every step's meters are the desk's, every
// finished wave record becomes a file in 录波数据/ (a failure is shown).
class DeskStepServices : public WaveFileStepServices {
public:
    DeskStepServices(TMainForm& form, std::filesystem::path root, WriteObserver observer);
    void UpdateMeters(const Plant& p) override;

private:
    TMainForm& form_;
};

// The same when the desk's records go to a records destination: every
// finished wave record is handed to it without waiting; each write's result
// comes back to the desk on its own thread.
class DeskRecordsStepServices : public RecordsStepServices {
public:
    DeskRecordsStepServices(TMainForm& form, RecordsDestination& destination,
                            RecordsDestination::Done<RecordWrite> observer);
    void UpdateMeters(const Plant& p) override;

private:
    TMainForm& form_;
};

// The other windows the desk shows; a window not there leaves its button
// without effect.
struct DeskWindows {
    QWidget* TSForm = nullptr;          // governor panel
    QWidget* LCForm = nullptr;          // excitation panel
    QWidget* TQForm = nullptr;          // synchronizer panel
    QWidget* BHForm = nullptr;          // protection panel
    QWidget* ViewData = nullptr;        // live data view
    QWidget* SystemPower = nullptr;     // infinite-bus dialog (modeless)
    QWidget* WaveDisp = nullptr;        // wave display
    QWidget* HistoryF = nullptr;        // history window
    QWidget* AboutSoftware = nullptr;   // about box (modeless)
    std::function<void()> ShowLoad;     // the load dialog, modal
    std::function<void()> DownloadAccounts;  // "下载数据"
    std::function<void()> Login;        // "软件登录"
    // The display tick's screens, in their order: governor, excitation,
    // synchronizer.
    std::vector<std::function<void()>> RefreshScreens;
    // Asked when the window is closed; false keeps it open.
    std::function<bool()> CloseQuery;
    // "数据记录"; empty: appended to the data root's store by the desk itself.
    std::function<void()> RecordData;
    // Every wave record written (or not) after a 1QF close: the local file
    // written (WaveFile), or the record's key on the records server.
    std::function<void(const RecordWrite&)> WaveWritten;
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    enum class PlantSetup {
        LoadStores,   // window creation loads the settings and starts the plant up
        AsItIs,       // the window shows a plant that is already running
    };

    TMainForm(Plant& p, InstallationSettings installation, PlantSetup setup = PlantSetup::LoadStores,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    void SetWindows(DeskWindows windows);
    const DeskWindows& Windows() const { return windows_; }

    // Where "数据记录" and the wave records of a run go from now on (it
    // outlives the window); without one they go to the data root's files
    // directly. Its status is shown in the status bar's records label.
    void SetRecordsDestination(RecordsDestination* destination);
    RecordsDestination* Records() const { return records_; }
    // The records label: "记录服务器未连接" while records wait or the server
    // is down; empty for the local files.
    QLabel* RecordsStatusLabel() const { return recordsStatus_; }

    // What went wrong while loading the settings at creation, for the user.
    const std::string& StartUpProblems() const { return startUpProblems_; }

    // --- timers and the time scale -------------------------------------
    QTimer& Timer1() { return timer1_; }
    QTimer& Timer2() { return timer2_; }
    QTimer& Timer3() { return timer3_; }
    // Both the step and the display timer run for 1 and stop for anything else.
    void SetSimulationRunning(int on);
    void TrackBar1Change(int position);
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();

    // --- the login --------------------------------------------------------
    // The desk's view of the login: the 40 plant controls follow it.
    void SetLoggedIn(bool loggedIn);
    bool LoggedIn() const { return loggedIn_; }
    void SetControlsEnabled();
    void SetStatusText(int panel, const QString& text);
    QString StatusText(int panel) const;

    // --- the diagram --------------------------------------------------------
    void UpdateMeters(const Plant& p);
    // Brings every ellipse to the colour the model holds.
    void RecolourEllipses();
    bool CheckLayoutSize();
    void LayoutPanel();
    void RefreshValueLabels();
    // Everything the desk shows, brought up to the plant as it is (needles,
    // colours, value labels, layout); for a plant that ran without it.
    void ShowPlantState();

    // --- what tests and snapshots look at --------------------------------
    Plant& State() { return p_; }
    StepServices& Services() { return *services_; }
    DiagramArea* Diagram() const { return diagram_; }
    QScrollArea* ScrollBox() const { return scrollBox_; }
    EllipseControl* Ellipse(int i) const { return ellipses_[static_cast<std::size_t>(i)]; }
    EllipseControl* Ellipse(const char* name) const;
    MeterWidget* Meter(int i) const { return meterWidgets_[static_cast<std::size_t>(i)]; }
    QLabel* Caption(int i) const { return captionLabels_[static_cast<std::size_t>(i)]; }
    QLabel* ValueLabel(int i) const { return valueLabels_[static_cast<std::size_t>(i)]; }
    DevicePicture* Picture(int i) const { return pictures_[static_cast<std::size_t>(i)]; }
    QSlider* TrackBar() const { return trackBar_; }
    QAction* MenuAction(const char* name) const;
    const METERDISPLAY& MeterData() const { return meters_; }
    const DeskLayoutState& Layout() const { return layout_; }
    const DeskLabels& Labels() const { return labels_; }
    uint64_t ValueLabelWrites() const { return valueLabelWrites_; }
    const StatusBanner& Banner() const { return banner_; }
    const InstallationSettings& Installation() const { return installation_; }
    // Opens what a toolbar button or a device picture opens.
    void Open(DeskTarget target);

signals:
    // The window was closed for good (the close question let it go).
    void Closed();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate(PlantSetup setup);
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void CreateDiagram();
    void CreateDiagramLabels();
    void FitMeterCaptions();
    QImage Picture(const std::string& name, const std::function<QImage()>& ourOwn);
    void AppendDataRecord();
    void ShowWaveWriteFailure(const RecordWrite& w);
    void ShowRecordsStatus(const RecordsStatus& status);

    Plant& p_;
    InstallationSettings installation_;
    std::filesystem::path root_;
    std::string startUpProblems_;
    DeskWindows windows_;

    DeskLabels labels_;
    METERDISPLAY meters_;
    DeskLayoutState layout_;
    StatusBanner banner_;
    bool loggedIn_ = false;
    bool fitted_ = false;            // the first show made room for the whole diagram
    bool downloadDone_ = false;      // DownloadDone: the account table is here
    bool downloadStarted_ = false;   // DownloadStarted
    uint64_t valueLabelWrites_ = 0;
    std::array<DeskColour, kDeskEllipseCount> shownColours_{};

    QTimer timer1_, timer2_, timer3_;
    std::unique_ptr<StepServices> services_;
    RecordsDestination* records_ = nullptr;
    QPointer<QMessageBox> waveWarning_;

    QScrollArea* scrollBox_ = nullptr;
    DiagramArea* diagram_ = nullptr;
    std::array<EllipseControl*, kDeskEllipseCount> ellipses_{};
    std::array<MeterWidget*, kDeskMeterCount> meterWidgets_{};
    std::array<QLabel*, kDeskCaptionCount> captionLabels_{};
    // The meter titles drawn smaller and centred over their meters: they
    // would not fit between their neighbours at the table's size and place.
    std::array<int, kDeskCaptionCount> captionMeter_{};   // the meter, or -1: placed by the table
    std::array<QLabel*, kDeskValueLabelCount> valueLabels_{};
    std::array<DevicePicture*, kDevicePictureCount> pictures_{};
    std::array<QLabel*, 3> statusPanels_{};
    QLabel* recordsStatus_ = nullptr;
    QSlider* trackBar_ = nullptr;
    std::vector<QWidget*> toolButtons_;
};

// The desk as a picture: the window laid out at its design size and
// rendered offscreen, showing p as it is (breakers, needles, values).
QImage RenderDesk(TMainForm& form);
// The same for a plant with no window yet: a desk is made over p (which it
// leaves as it is), rendered and thrown away.
QImage RenderDeskSnapshot(Plant& p, const InstallationSettings& installation);

}  // namespace gl
