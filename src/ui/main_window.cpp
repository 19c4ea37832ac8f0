/*
 * Builds the operator's main window around a running Plant and keeps it in step with that plant.
 * The constructor makes menus, toolbar, status bar and diagram first, then FormCreate fills in
 * labels, meters and layout, because those later steps reach widgets by pointer or object name. At
 * run time Timer1 steps the plant through services_, whose UpdateMeters comes back to the window;
 * Timer2 runs the display tick and Timer3 the banner, layout and value labels. Colours, readings
 * and positions come from the shared p_, labels_, meters_ and layout_. Other windows are reached
 * through windows_, which is read at the moment of use, so SetWindows may follow construction.
 * Records go to a callback, a records destination or local files, and failures are shown to the
 * user.
 */
#include "ui/main_window.h"

#include "ui/about_dialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QFontMetrics>
#include <algorithm>
#include <map>

#include "core/format_value.h"
#include "sim/factory_settings.h"
#include "sim/simulation.h"
#include "store/data_records.h"
#include "store/settings_store.h"
#include "ui/artwork_desk.h"
#include "ui/desk_widgets.h"
#include "ui/device_window.h"
#include "ui/fonts.h"
#include "ui/language.h"
#include "ui/local_clock.h"
#include "ui/meter_widget.h"
#include "ui/view_support.h"

namespace gl {

namespace {

QColor ToQColor(DeskColour c)
{
    const DeskRgb rgb = ColourRgb(c);
    return {rgb.R, rgb.G, rgb.B};
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The diagram grows with the window but never shrinks below the size it is
// drawn at: its captions keep their font size, and below it they would run
// into each other. A smaller window scrolls.
constexpr int kDiagramMinWidth = kDiagramWidth;
constexpr int kDiagramMinHeight = kDiagramHeight;

// Pixel widths of panels 0 to 2: the plant's state, the login text and the rotating banner.
constexpr int kStatusWidths[3] = {300, 150, 500};

// The smallest a meter title is drawn to fit between its neighbours.
constexpr int kMinCaptionPixels = 9;
// Between neighbouring meter titles.
constexpr int kCaptionGap = 4;
// A toolbar button's frame around its text.
constexpr int kToolButtonFrame = 8;

// A null window is ignored, so a toolbar button without a window does nothing. show() alone would
// leave a minimized window minimized, hence showNormal() first; raise() and activateWindow() bring
// forward one that is already open behind others.
void ShowWindow(QWidget* w)
{
    if (!w) return;
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace

// Keeps a reference to the form, which must outlive this object; the form owns it through
// services_, so that holds.
DeskStepServices::DeskStepServices(TMainForm& form, std::filesystem::path root, WriteObserver observer)
    : WaveFileStepServices(std::move(root), std::move(observer)), form_(form)
{
}

void DeskStepServices::UpdateMeters(const Plant& p) { form_.UpdateMeters(p); }

DeskRecordsStepServices::DeskRecordsStepServices(TMainForm& form, RecordsDestination& destination,
                                                 RecordsDestination::Done<RecordWrite> observer)
    : RecordsStepServices(destination, &form, std::move(observer)), form_(form)
{
}

void DeskRecordsStepServices::UpdateMeters(const Plant& p) { form_.UpdateMeters(p); }

// The installation parameter is moved from, so root_ and banner_ read the member installation_
// instead; this depends on installation_ being declared before both. The plant is held by
// reference and has to outlive the window.
TMainForm::TMainForm(Plant& p, InstallationSettings installation, PlantSetup setup, QWidget* parent)
    : QMainWindow(parent),
      p_(p),
      installation_(std::move(installation)),
      root_(installation_.DataRoot),
      // The default banner in the user's language; a lab's own as it wrote it.
      banner_(UiText(installation_.Banner).toStdString())
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(UiText(installation_.Caption));
    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer2_.setObjectName(QStringLiteral("Timer2"));
    timer3_.setObjectName(QStringLiteral("Timer3"));
    // Position 1 is also where the slider starts. The display timer begins at its own 100 ms and
    // takes the slider's interval at the first TrackBar1Change. Neither of these two timers runs
    // until SetSimulationRunning(1).
    timer1_.setInterval(TimerIntervalMs(1));
    timer2_.setInterval(100);
    timer3_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    connect(&timer2_, &QTimer::timeout, this, &TMainForm::Timer2Timer);
    connect(&timer3_, &QTimer::timeout, this, &TMainForm::Timer3Timer);
    // Turns the file writer's result into a RecordWrite, so local files and a records destination
    // report through the same ShowWaveWriteFailure. Capturing this is sound because the window
    // owns services_.
    services_ = std::make_unique<DeskStepServices>(*this, root_, [this](const WaveFileWrite& w) {
        RecordWrite r;
        r.Ok = w.Ok;
        r.Message = w.Message;
        r.WaveFile = w.Path;
        ShowWaveWriteFailure(r);
    });

    // FormCreate has to come last: it hides the N5 action, writes a status panel, parents labels
    // to the diagram and moves ellipses, pictures and meters, all of which these four calls
    // create.
    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    CreateDiagram();
    FormCreate(setup);

    // Nothing has been laid out yet, so the height around the diagram is estimated from size
    // hints. showEvent makes up any difference once real sizes are known.
    const int chrome = menuBar()->sizeHint().height() + findChild<QToolBar*>()->sizeHint().height() +
                       statusBar()->sizeHint().height();
    resize(kDiagramWidth, kDiagramHeight + chrome);
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate(PlantSetup setup)
{
    // 1. The two label lists are captionLabels_ and valueLabels_, filled below.
    // 2. The tables of captions and value labels.
    BuildDiagramLabels(labels_, p_);
    // With AsItIs neither the settings nor StartUp touch the plant, so a plant that is already
    // running keeps its state.
    if (setup == PlantSetup::LoadStores) {
        // 3. The four devices' settings (a missing store is made with the
        // factory settings, a damaged one leaves its device on them).
        ApplyFactorySettings(p_);
        // Factory settings are applied before the stores are read, so they are what remains where
        // a store gives nothing usable. A failure does not stop creation: its message is kept for
        // StartUpProblems() and StartUp still runs.
        const SettingsStoreResult settings = LoadAllSettings(p_, root_);
        if (!settings.Ok()) startUpProblems_ = settings.Message();
        // 4, 6, 8. Network constants and tables, the fault window's length,
        // the generator's angle, the dialogs' start values.
        StartUp(p_);
    }
    // 5. The meters.
    InitMeters(meters_);
    // 7. Qt paints every widget double-buffered.
    // 9. The labels on the diagram, and everything placed.
    CreateDiagramLabels();
    // Needs the labels made just above, since it moves every caption and value label through its
    // pointer.
    LayoutPanel();
    // 10. The reference size and scales the layout starts from.
    layout_ = DeskLayoutState{};
    // 11.
    timer3_.start();
    // 12.
    SetStatusText(1, tr("软件未登陆"));
    // 13.
    downloadDone_ = false;
    downloadStarted_ = false;
    // 14. The account download shows the login item.
    MenuAction("N5")->setVisible(false);
    // 15. Nobody is logged in yet.
    SetControlsEnabled();
}

void TMainForm::BuildMenus()
{
    // The object name is the key by which MenuAction finds an item later; the visible text is
    // translated and cannot serve for that. Renaming an item here means changing its MenuAction
    // callers too.
    auto add = [this](QMenu* menu, const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu* accounts = menuBar()->addMenu(tr("软件登录"));
    connect(add(accounts, "N7", tr("下载数据")), &QAction::triggered, this, [this] {
        if (windows_.DownloadAccounts) windows_.DownloadAccounts();
    });
    // The plant controls are brought back in line with loggedIn_ as soon as the login callback
    // returns, whatever its outcome.
    connect(add(accounts, "N5", tr("软件登录")), &QAction::triggered, this, [this] {
        if (windows_.Login) windows_.Login();
        SetControlsEnabled();
    });
    QMenu* help = menuBar()->addMenu(tr("帮助"));
    // Both opened by the desktop shell; a missing document says nothing.
    connect(add(help, "Help", tr("帮助文件")), &QAction::triggered, this,
            [this] { OpenHelpDocument(installation_); });
    connect(add(help, "About", tr("关于...")), &QAction::triggered, this,
            [this] { ShowWindow(windows_.AboutSoftware); });
    connect(add(help, "N1", tr("视频网站")), &QAction::triggered, this,
            [this] { OpenTutorialPage(installation_); });
}

void TMainForm::BuildToolbar()
{
    auto* bar = new QToolBar(tr("工具栏"), this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    // Without this a right click on the bar would reach the main window's own menu, which lets the
    // user hide toolbars.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    QFont font = DeviceFont("楷体", 10);
    // A pixel size replaces the size passed to DeviceFont, so button text has the same height at
    // any screen resolution setting and the fixed button height of 30 fits it.
    font.setPixelSize(13);
    for (const DeskToolItem& item : DeskToolbar()) {
        if (item.Target == DeskTarget::Separator) {
            bar->addSeparator();
            continue;
        }
        if (item.Target == DeskTarget::TimeScale) {
            trackBar_ = new QSlider(Qt::Horizontal, bar);
            trackBar_->setObjectName(QString::fromLatin1(item.Name));
            trackBar_->setRange(1, 10);
            trackBar_->setSingleStep(1);
            trackBar_->setPageStep(1);
            trackBar_->setValue(1);
            trackBar_->setTickPosition(QSlider::TicksBelow);
            trackBar_->setTickInterval(1);
            trackBar_->setFixedWidth(item.Width);
            trackBar_->setToolTip(UiText(item.Caption));
            // Connected after the range and value are set, so building the slider does not call
            // TrackBar1Change and the display timer keeps its initial 100 ms.
            connect(trackBar_, &QSlider::valueChanged, this, &TMainForm::TrackBar1Change);
            bar->addWidget(trackBar_);
            toolButtons_.push_back(trackBar_);
            continue;
        }
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(item.Name));
        b->setText(UiText(item.Caption));
        b->setFont(font);
        // The table's width, or more for a longer translation.
        b->setFixedSize(std::max(item.Width, QFontMetrics(font).horizontalAdvance(b->text()) + kToolButtonFrame), 30);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        // Copied out of the loop's item so that the click handler holds its own value.
        const DeskTarget target = item.Target;
        connect(b, &QToolButton::clicked, this, [this, target] { Open(target); });
        bar->addWidget(b);
        toolButtons_.push_back(b);
    }
    addToolBar(Qt::TopToolBarArea, bar);
}

void TMainForm::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(kStatusWidths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // QLabel otherwise guesses whether a text is rich text; a banner or message containing
        // markup characters is to appear literally.
        panel->setTextFormat(Qt::PlainText);
        bar->addWidget(panel);
        statusPanels_[static_cast<std::size_t>(i)] = panel;
    }
    // The records server's state, at the right end; hidden while there is
    // nothing to say.
    recordsStatus_ = new QLabel(bar);
    recordsStatus_->setObjectName(QStringLiteral("RecordsStatus"));
    recordsStatus_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    recordsStatus_->setTextFormat(Qt::PlainText);
    recordsStatus_->hide();
    bar->addPermanentWidget(recordsStatus_);
}

void TMainForm::SetRecordsDestination(RecordsDestination* destination)
{
    // The previous destination gets an empty observer before the pointer changes, so its later
    // status does not overwrite what the new one reports.
    if (records_) records_->SetStatusObserver(nullptr, {});
    records_ = destination;
    if (!records_) {
        ShowRecordsStatus({});
        return;
    }
    // Replaces the step services, destroying the earlier ones. Timer1Timer reads services_ afresh
    // at each tick, so the next step already uses the new destination.
    services_ = std::make_unique<DeskRecordsStepServices>(*this, *records_,
                                                          [this](const RecordWrite& w) { ShowWaveWriteFailure(w); });
    // The observer may run on the destination's thread; the label is
    // written on the window's own.
    QPointer<TMainForm> self(this);
    // The status is captured by value because the queued call runs later, from the window's event
    // loop, when the observer's argument is gone.
    records_->SetStatusObserver(this, [self](const RecordsStatus& status) {
        if (!self) return;
        QMetaObject::invokeMethod(
            self.data(), [self, status] {
                if (self) self->ShowRecordsStatus(status);
            },
            Qt::QueuedConnection);
    });
}

// The three known states are replaced by translated wording; any other text goes through UiText.
// The tooltip puts the waiting count above the detail: Pending 3 with the detail "x" gives the
// line for 3 records, a line break, then "x". An empty text hides the label even if records are
// pending.
void TMainForm::ShowRecordsStatus(const RecordsStatus& status)
{
    QString text = UiText(status.Text);
    if (status.Text == kStatusRecordsServerDown) text = tr("记录服务器未连接");
    else if (status.Text == kStatusRecordsServerUp) text = tr("记录服务器已连接");
    else if (status.Text == kStatusRecordsLocalFallback) text = tr("记录服务器设置有误，记录保存在本机");
    recordsStatus_->setText(text);
    QString tip = UiText(status.Detail);
    if (status.Pending > 0) {
        const QString waiting = tr("%1 条记录等待发送").arg(status.Pending);
        tip = tip.isEmpty() ? waiting : waiting + QLatin1Char('\n') + tip;
    }
    recordsStatus_->setToolTip(tip);
    recordsStatus_->setVisible(!text.isEmpty());
}

// QImage is null both for a missing file and for one it cannot decode, so ourOwn runs in either
// case and is not called when a picture loads.
QImage TMainForm::Picture(const std::string& name, const std::function<QImage()>& ourOwn)
{
    // A lab's own picture of the same name wins (in English its English
    // set); without one the desk draws its own, so a missing file never
    // leaves a hole.
    QImage img(PictureFile(Q(root_.string()), name));
    return img.isNull() ? ourOwn() : img;
}

void TMainForm::CreateDiagram()
{
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox_->setFrameShape(QFrame::NoFrame);
    // The scroll area stretches the diagram with the viewport but respects its minimum size; below
    // that, scroll bars appear.
    scrollBox_->setWidgetResizable(true);
    QPalette pal = scrollBox_->palette();
    pal.setColor(QPalette::Window, DeskPalette::MoneyGreen());
    scrollBox_->setPalette(pal);
    scrollBox_->setBackgroundRole(QPalette::Window);

    // Created without a parent: setWidget further down hands it to the scroll area, which then
    // owns it and with it every child placed on the diagram.
    diagram_ = new DiagramArea(Picture(kDeskDiagramFile, [] { return DrawDeskDiagram(); }));
    diagram_->setObjectName(QStringLiteral("Image1"));
    diagram_->setMinimumSize(kDiagramMinWidth, kDiagramMinHeight);
    diagram_->Resized = [this] {
        if (CheckLayoutSize()) LayoutPanel();
    };
    // The diagram's context menu; neither item does anything yet.
    diagram_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(diagram_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(diagram_);
        QMenu* record = menu.addMenu(tr("记录数据"));
        record->addAction(QString());
        menu.addAction(tr("录波设置"));
        menu.exec(diagram_->mapToGlobal(at));
    });
    scrollBox_->setWidget(diagram_);
    setCentralWidget(scrollBox_);

    for (int i = 0; i < kDeskEllipseCount; ++i) {
        const DeskEllipse& e = DeskEllipses()[static_cast<std::size_t>(i)];
        auto* c = new EllipseControl(diagram_);
        c->setObjectName(QString::fromLatin1(e.Name));
        c->setToolTip(UiText(e.Hint));
        c->SetMark(QString::fromUtf8(EllipseMark(i)));
        // A press goes to the model first and the colours are then read back from it. All ellipses
        // are recoloured, not just this one, because one action may change others.
        c->MouseDown = [this, i] {
            EllipseMouseDown(p_, i);
            RecolourEllipses();
        };
        c->MouseUp = [this, i] {
            EllipseMouseUp(p_, i);
            RecolourEllipses();
        };
        // Qt reports movement without a pressed button only to widgets with mouse tracking on, so
        // it is enabled just for the ellipses that need it.
        if (EllipseTracksMovement(i)) {
            c->setMouseTracking(true);
            c->MouseMove = [this, i] { EllipseMouseMove(p_, i); };
        }
        c->setGeometry(e.Left, e.Top, kEllipseSize, kEllipseSize);
        // Fault ellipses exist even when hidden, so every index in ellipses_ has a widget and the
        // loops over it need no null check.
        c->setVisible(!e.Fault || installation_.FaultControls);
        ellipses_[static_cast<std::size_t>(i)] = c;
    }
    RecolourEllipses();

    for (int i = 0; i < kDevicePictureCount; ++i) {
        const DeskPicture& d = DevicePictures()[static_cast<std::size_t>(i)];
        auto* w = new DevicePicture(Picture(d.File, [i] { return DrawDeviceCabinet(i); }), diagram_);
        w->setObjectName(QString::fromLatin1(d.Name));
        const DeskTarget target = d.Target;
        w->Clicked = [this, target] { Open(target); };
        pictures_[static_cast<std::size_t>(i)] = w;
    }

    // Each face file is loaded or drawn once and shared by all meters naming it. If the desk draws
    // the face itself, the first meter with that name supplies the entry, so meters sharing a file
    // name must also share a scale and look.
    std::map<std::string, QImage> faces;
    for (int i = 0; i < kDeskMeterCount; ++i) {
        const DeskMeterEntry& entry = DeskMeters()[static_cast<std::size_t>(i)];
        auto found = faces.find(entry.FaceFile);
        if (found == faces.end())
            found = faces.emplace(entry.FaceFile, Picture(entry.FaceFile, [&entry] { return DrawMeterFace(entry); })).first;
        auto* m = new MeterWidget(found->second, diagram_);
        m->setObjectName(QString::fromLatin1(entry.Name));
        meterWidgets_[static_cast<std::size_t>(i)] = m;
    }
}

void TMainForm::CreateDiagramLabels()
{
    for (int i = 0; i < kDeskCaptionCount; ++i) {
        const WORDSDATA& w = labels_.Words[static_cast<std::size_t>(i)];
        auto* l = new QLabel(UiText(w.Text), diagram_);
        l->setFont(DeviceFont(w.FontName, w.FontSize));
        QPalette pal = l->palette();
        // The caption colour is packed with red in the lowest byte: 0xFF8040 gives red 0x40, green
        // 0x80 and blue 0xFF. Value labels store separate components and need no unpacking.
        pal.setColor(QPalette::WindowText, QColor(w.Color & 0xFF, (w.Color >> 8) & 0xFF, (w.Color >> 16) & 0xFF));
        l->setPalette(pal);
        l->setContextMenuPolicy(Qt::PreventContextMenu);
        l->adjustSize();
        captionLabels_[static_cast<std::size_t>(i)] = l;
    }
    // Has to run after the caption labels exist, since it measures them, and before the first
    // LayoutPanel, which reads captionMeter_.
    FitMeterCaptions();
    for (int i = 0; i < kDeskValueLabelCount; ++i) {
        const VALUEDATA& v = labels_.Values[static_cast<std::size_t>(i)];
        auto* l = new QLabel(Q(FormatValue(*v.Bound, static_cast<unsigned>(v.Decimals))), diagram_);
        l->setObjectName(QStringLiteral("Value%1").arg(i));
        l->setFont(DeviceFont(v.FontName, v.FontSize));
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(v.Color.R, v.Color.G, v.Color.B));
        l->setPalette(pal);
        l->setContextMenuPolicy(Qt::PreventContextMenu);
        // No Qt layout manages these labels, so each must be sized to its text by hand or it would
        // be cut off.
        l->adjustSize();
        valueLabels_[static_cast<std::size_t>(i)] = l;
    }
}

// Finds captions that are meter titles and too wide for their place, shrinks their font and marks
// them in captionMeter_ so that LayoutPanel centres them over the meter. Measuring is done once,
// at the default layout; other captions stay where the table puts them.
void TMainForm::FitMeterCaptions()
{
    // Zero is a valid meter index, so the array's initial zeros would tie every caption to the
    // first meter; -1 means placed by the table.
    captionMeter_.fill(-1);
    // The gl:: prefix is required: inside the class the plain name finds the member LayoutPanel,
    // which takes no arguments. The same holds for CheckLayoutSize, UpdateMeters and
    // AppendDataRecord.
    const DeskPlacement at = gl::LayoutPanel(DeskLayoutState{}, labels_);
    auto centre = [&at](int m) {
        const DeskRect& r = at.Meters[static_cast<std::size_t>(m)];
        return r.Left + r.Width / 2;
    };
    for (int i = 0; i < kDeskCaptionCount; ++i) {
        const WORDSDATA& w = labels_.Words[static_cast<std::size_t>(i)];
        int meter = -1;
        for (int m = 0; m < kDeskMeterCount; ++m)
            if (w.Text == DeskMeters()[static_cast<std::size_t>(m)].Caption) meter = m;
        // A caption is tied to a meter by equal text alone, so changing a title in one table and
        // not the other drops it from the fitting. If two meters had the same title, the later one
        // would be taken.
        if (meter < 0) continue;
        // It stays as the table has it while it keeps short of the next title
        // of its row (or the diagram's edge) and within its meter's share.
        const DeskPoint& place = at.Captions[static_cast<std::size_t>(i)];
        int next = kDiagramWidth;
        for (const DeskPoint& o : at.Captions)
            if (o.Top == place.Top && o.Left > place.Left) next = std::min(next, o.Left);
        // Its meter's share of the row: half way to the meters beside it.
        int pitch = kDiagramWidth;
        // Distances are taken to the neighbours in table order, which must run from left to right.
        // With centres at 100, 200 and 290, the middle meter gets min(100, 90) = 90.
        if (meter > 0) pitch = std::min(pitch, centre(meter) - centre(meter - 1));
        if (meter + 1 < kDeskMeterCount) pitch = std::min(pitch, centre(meter + 1) - centre(meter));
        QLabel* l = captionLabels_[static_cast<std::size_t>(i)];
        const int right = place.Left + l->sizeHint().width();
        // Continuing the example, the title may reach 200 + 90 / 2 = 245. Starting at 170 and 70
        // wide it ends at 240 and stays, if the next title begins at 244 or later; 80 wide it ends
        // at 250 and is refitted.
        if (right + kCaptionGap <= next && right <= centre(meter) + pitch / 2) continue;
        // Too long: drawn smaller, as wide as its share allows, and centred.
        QFont f = l->font();
        // For a share of 90 the font shrinks a pixel at a time until the text is at most 86 wide,
        // or stops at the smallest size even if still too wide. The font must be sized in pixels:
        // pixelSize() returns -1 for one sized in points and the loop would not run.
        while (f.pixelSize() > kMinCaptionPixels && QFontMetrics(f).horizontalAdvance(l->text()) + kCaptionGap > pitch)
            f.setPixelSize(f.pixelSize() - 1);
        l->setFont(f);
        l->adjustSize();
        captionMeter_[static_cast<std::size_t>(i)] = meter;
    }
}

void TMainForm::SetWindows(DeskWindows windows)
{
    // The whole set is replaced, so an entry left empty in the new one is gone. The two menu items
    // below are greyed out without their target; the others are checked when used.
    windows_ = std::move(windows);
    MenuAction("N7")->setEnabled(static_cast<bool>(windows_.DownloadAccounts));
    MenuAction("About")->setEnabled(windows_.AboutSoftware != nullptr);
}

// --- timers -----------------------------------------------------------------

void TMainForm::SetSimulationRunning(int on)
{
    // Timer3 is deliberately not touched: banner, layout and value labels go on being refreshed
    // while the simulation stands still.
    if (on == 1) {
        timer1_.start();
        timer2_.start();
    } else {
        timer1_.stop();
        timer2_.stop();
    }
}

// Both timers get the same interval, so the display tick keeps pace with the step. Changing the
// interval restarts a running timer but does not start a stopped one, so the slider can be moved
// while the simulation is halted.
void TMainForm::TrackBar1Change(int position)
{
    timer1_.setInterval(TimerIntervalMs(position));
    timer2_.setInterval(TimerIntervalMs(position));
}

void TMainForm::Timer1Timer()
{
    // During the step the services call back into UpdateMeters, which redraws the needles; the
    // ellipses are not part of that and follow below.
    RunStep(p_, *services_);
    // The synchronizer closes 1QF on its own; its colours are the desk's.
    RecolourEllipses();
}

void TMainForm::Timer2Timer()
{
    // The screens are refreshed in list order before DisplayTick runs, and empty entries are
    // skipped. The ellipses come last so that they show the colours as the tick leaves them.
    for (const auto& refresh : windows_.RefreshScreens)
        if (refresh) refresh();
    DisplayTick(p_, LocalClockNow());
    RecolourEllipses();
}

void TMainForm::Timer3Timer()
{
    // Shown before rotating, so the first tick displays the banner from its beginning.
    SetStatusText(2, Q(banner_.Text()));
    banner_.Rotate();
    if (CheckLayoutSize()) LayoutPanel();
    RefreshValueLabels();
    // The plant's state is written just for a logged-in user. After a logout this method leaves
    // panel 0 as it was.
    if (!loggedIn_) return;
    SetStatusText(0, p_.SystemOscillating ? tr("系统震荡失稳") : tr("系统运行正常"));
}

// --- login and status ---------------------------------------------------------

void TMainForm::SetLoggedIn(bool loggedIn)
{
    loggedIn_ = loggedIn;
    SetControlsEnabled();
}

void TMainForm::SetControlsEnabled()
{
    // Controls are found by object name among all descendants, and a name without a widget is
    // passed over silently. Renaming a button or ellipse in its table therefore takes it out of
    // the lock unless LockedControls() changes too.
    for (const char* name : LockedControls())
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setEnabled(loggedIn_);
}

void TMainForm::SetStatusText(int panel, const QString& text)
{
    // A panel number outside 0 to 2 is ignored here, and StatusText answers it with an empty
    // string.
    if (panel >= 0 && panel < 3) statusPanels_[static_cast<std::size_t>(panel)]->setText(text);
}

QString TMainForm::StatusText(int panel) const
{
    return panel >= 0 && panel < 3 ? statusPanels_[static_cast<std::size_t>(panel)]->text() : QString();
}

// --- the diagram --------------------------------------------------------------

void TMainForm::UpdateMeters(const Plant& p)
{
    // Bit i of the result stands for meter i, so just the needles that moved are redrawn. For
    // 0b1010 the loop draws meters 1 and 3 and ends once the remaining bits are zero. A 32-bit
    // mask limits this scheme to 32 meters.
    uint32_t moved = gl::UpdateMeters(meters_, p);
    for (int i = 0; moved != 0; ++i, moved >>= 1)
        if (moved & 1u) meterWidgets_[static_cast<std::size_t>(i)]->DrawNeedle(meters_[static_cast<std::size_t>(i)]);
}

void TMainForm::RecolourEllipses()
{
    for (int i = 0; i < kDeskEllipseCount; ++i) ellipses_[static_cast<std::size_t>(i)]->SetColour(ToQColor(EllipseColour(p_.Desk, i)));
}

bool TMainForm::CheckLayoutSize()
{
    return gl::CheckLayoutSize(layout_, diagram_->width(), diagram_->height());
}

void TMainForm::LayoutPanel()
{
    // One placement is computed for the current scales and applied to every widget, so all parts
    // of the diagram move together.
    const DeskPlacement at = gl::LayoutPanel(layout_, labels_);
    for (int i = 0; i < kDeskCaptionCount; ++i) {
        QLabel* l = captionLabels_[static_cast<std::size_t>(i)];
        const DeskPoint& p = at.Captions[static_cast<std::size_t>(i)];
        const int meter = captionMeter_[static_cast<std::size_t>(i)];
        if (meter < 0) {
            l->move(p.Left, p.Top);
        } else {
            const DeskRect& m = at.Meters[static_cast<std::size_t>(meter)];
            // Centred using the label's actual width: a meter at 100 that is 80 wide puts a 60
            // wide title at 110. The height still comes from the table.
            l->move(m.Left + (m.Width - l->width()) / 2, p.Top);
        }
    }
    for (int i = 0; i < kDeskValueLabelCount; ++i) {
        const VALUEDATA& v = labels_.Values[static_cast<std::size_t>(i)];
        QLabel* l = valueLabels_[static_cast<std::size_t>(i)];
        l->move(at.Values[static_cast<std::size_t>(i)].Left, at.Values[static_cast<std::size_t>(i)].Top);
        // Written without asking ValueLabelChanged, unlike in RefreshValueLabels, so a new layout
        // shows current values at once. Both places count into valueLabelWrites_.
        l->setText(Q(FormatValue(*v.Bound, static_cast<unsigned>(v.Decimals))));
        l->adjustSize();
        ++valueLabelWrites_;
    }
    for (int i = 0; i < kDevicePictureCount; ++i) {
        const DeskRect& r = at.Pictures[static_cast<std::size_t>(i)];
        pictures_[static_cast<std::size_t>(i)]->setGeometry(r.Left, r.Top, r.Width, r.Height);
    }
    // The fault ellipses move with the others: an installation may show them.
    for (int i = 0; i < kDeskEllipseCount; ++i) {
        const DeskRect& r = at.Ellipses[static_cast<std::size_t>(i)];
        ellipses_[static_cast<std::size_t>(i)]->setGeometry(r.Left, r.Top, r.Width, r.Height);
    }
    for (int i = 0; i < kDeskMeterCount; ++i) {
        const DeskRect& r = at.Meters[static_cast<std::size_t>(i)];
        meterWidgets_[static_cast<std::size_t>(i)]->setGeometry(r.Left, r.Top, r.Width, r.Height);
    }
}

void TMainForm::RefreshValueLabels()
{
    for (int i = 0; i < kDeskValueLabelCount; ++i) {
        VALUEDATA& v = labels_.Values[static_cast<std::size_t>(i)];
        // Unchanged labels are left alone, which spares moving and repainting all of them every
        // second.
        if (!ValueLabelChanged(v)) continue;
        const DeskPoint at = ValueLabelPlace(layout_, v);
        QLabel* l = valueLabels_[static_cast<std::size_t>(i)];
        l->move(at.Left, at.Top);
        l->setText(Q(TakeValueLabelText(v)));
        l->adjustSize();
        ++valueLabelWrites_;
    }
}

void TMainForm::ShowPlantState()
{
    // Layout goes first because the value labels below are placed using layout_.
    if (CheckLayoutSize()) LayoutPanel();
    UpdateMeters(p_);
    RecolourEllipses();
    RefreshValueLabels();
}

EllipseControl* TMainForm::Ellipse(const char* name) const
{
    const std::optional<int> i = FindDeskEllipse(name);
    return i ? ellipses_[static_cast<std::size_t>(*i)] : nullptr;
}

QAction* TMainForm::MenuAction(const char* name) const
{
    // Null when no action has this name. Callers in this class use the result unchecked, so their
    // names must match those given in BuildMenus.
    return findChild<QAction*>(QString::fromLatin1(name));
}

void TMainForm::Open(DeskTarget target)
{
    // Toolbar buttons and device pictures both end up here. The slider and separators open nothing
    // and are listed so that the switch names them explicitly.
    switch (target) {
    case DeskTarget::TSForm: ShowWindow(windows_.TSForm); break;
    case DeskTarget::LCForm: ShowWindow(windows_.LCForm); break;
    case DeskTarget::TQForm: ShowWindow(windows_.TQForm); break;
    case DeskTarget::BHForm: ShowWindow(windows_.BHForm); break;
    case DeskTarget::ViewData: ShowWindow(windows_.ViewData); break;
    case DeskTarget::Load:
        if (windows_.ShowLoad) windows_.ShowLoad();
        break;
    case DeskTarget::SystemPower: ShowWindow(windows_.SystemPower); break;
    case DeskTarget::WaveDisp: ShowWindow(windows_.WaveDisp); break;
    case DeskTarget::DataRecord: AppendDataRecord(); break;
    case DeskTarget::HistoryF: ShowWindow(windows_.HistoryF); break;
    case DeskTarget::TimeScale:
    case DeskTarget::Separator: break;
    }
}

void TMainForm::AppendDataRecord()
{
    // Three ways in order of precedence: the RecordData callback replaces everything else, then a
    // records destination, then the local store under root_.
    if (windows_.RecordData) {
        windows_.RecordData();
        return;
    }
    if (records_) {
        // The record as the plant is now, stamped with its clock; written on
        // the destination's thread, a failure shown when it comes back.
        DataRecord record = TakeDataRecord(p_);
        // A plant whose ClockNow has no year yet cannot supply a stamp, so
        // CurrentDataRecordTimeStamp() is used instead.
        record.TimeStamp = p_.ClockNow.Year > 0 ? DataRecordTimeStamp(p_.ClockNow) : CurrentDataRecordTimeStamp();
        records_->WriteDataRecordAsync(std::move(record), this, [this](const RecordWrite& w) {
            if (!w.Ok)
                ShowProblem(this, tr("数据记录"), tr("数据记录失败：%1").arg(UiText(w.Message)));
        });
        return;
    }
    // This path writes directly and waits for the result, so a failure can be reported at once in
    // a modal box.
    const DataRecordAppend r = gl::AppendDataRecord(root_, p_, CurrentDataRecordTimeStamp());
    if (!r.Ok) QMessageBox::warning(this, tr("告警信息"), tr("数据记录失败：%1").arg(UiText(r.Message)));
}

void TMainForm::ShowWaveWriteFailure(const RecordWrite& w)
{
    // Successful writes arrive here too: WaveWritten hears of every result, and just the failures
    // go on to the warning.
    if (windows_.WaveWritten) windows_.WaveWritten(w);
    if (w.Ok) return;
    // One window, reused by the next failure; the simulation runs on.
    if (!waveWarning_) {
        waveWarning_ = new QMessageBox(QMessageBox::Warning, tr("告警信息"), QString(), QMessageBox::Ok, this);
        // Non-modal and opened with show(), which returns at once, so a failed write does not hold
        // up the step that reported it.
        waveWarning_->setModal(false);
    }
    waveWarning_->setText(tr("录波数据未写入：%1").arg(UiText(w.Message)));
    waveWarning_->show();
}

void TMainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // The fitting is done on the first show alone; a size the user chooses later survives hiding
    // and showing again.
    if (fitted_) return;
    fitted_ = true;
    // Menus, toolbar and status bar take what the platform gives them: the
    // window grows until the diagram fits at the size it is drawn.
    layout()->activate();
    // The room is measured as if no scroll bars were present, since they vanish once the diagram
    // fits. If 1000 x 700 is wanted and 1000 x 660 is there, the window grows by 0 x 40; it is
    // never shrunk here.
    const QSize room = scrollBox_->maximumViewportSize();
    const QSize want = diagram_->minimumSize();
    const QSize grow(std::max(0, want.width() - room.width()), std::max(0, want.height() - room.height()));
    if (grow.width() > 0 || grow.height() > 0) resize(size() + grow);
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    // Asked before anything is stopped, so a refused close leaves the timers running as they were.
    if (windows_.CloseQuery && !windows_.CloseQuery()) {
        e->ignore();
        return;
    }
    // All three timers stop before Closed is emitted, so its receivers are not followed by another
    // tick of this window.
    timer1_.stop();
    timer2_.stop();
    timer3_.stop();
    e->accept();
    emit Closed();
}

// --- pictures of the desk ---------------------------------------------------

namespace {

QImage Render(TMainForm& form, const std::function<void()>& beforeGrab)
{
    // Remembered so that a window already on the screen is drawn as it stands, while a hidden one
    // is shown off screen and put back afterwards.
    const bool shown = form.isVisible();
    if (!shown) {
        // Laid out as if shown, without a window on the screen.
        form.setAttribute(Qt::WA_DontShowOnScreen, true);
        form.show();
    }
    if (beforeGrab) beforeGrab();
    // The layouts settle on posted events: let them, then draw.
    QCoreApplication::sendPostedEvents();
    // Comes after the posted events because these may still resize the diagram; the plant's state
    // is then drawn at the final size.
    form.ShowPlantState();
    const QImage image = form.grab().toImage();
    if (!shown) {
        form.hide();
        form.setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    return image;
}

}  // namespace

QImage RenderDesk(TMainForm& form)
{
    return Render(form, {});
}

QImage RenderDeskSnapshot(Plant& p, const InstallationSettings& installation)
{
    // AsItIs keeps the stores and StartUp away from p. The window lives just for this call, and
    // its step and display timers are never started, so p is not stepped.
    TMainForm form(p, installation, TMainForm::PlantSetup::AsItIs);
    return Render(form, [&form] {
        // As a student sees it during a session: desk unlocked, the status
        // bar written once.
        form.SetLoggedIn(true);
        // Outside the class tr() is not at hand, so the translation context is named explicitly.
        form.SetStatusText(1, QCoreApplication::translate("TMainForm", "软件已登陆"));
        // Called by hand since no event loop runs here to deliver the timer; it must follow
        // SetLoggedIn, or the plant's state would stay blank.
        form.Timer3Timer();
    });
}

}  // namespace gl
