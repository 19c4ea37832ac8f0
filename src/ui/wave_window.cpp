/*
 * Draws the channels of one wave record as lines stacked in bands on a single chart, and lets the
 * user pick the record from a local folder or a records server. The tick boxes determine state_
 * (band positions and which channel each series shows), and plotting combines state_ with
 * samples_, so bands and series must be set before PlotWave runs. Local and server records both
 * end in ShowOpened once the samples are in place. Server answers arrive later; each request
 * carries a number, and an answer whose number is no longer the current one is dropped.
 */
#include "ui/wave_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QList>
#include <QPointF>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <QGraphicsLayout>
#include <QtCharts/QLegend>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "store/comtrade.h"
#include "store/installation.h"
#include "store/wave_file.h"
#include "ui/language.h"
#include "ui/string_grid.h"
#include "ui/view_support.h"

namespace gl {

// Indexed by series slot modulo 3, not by channel: when channel 0 is unticked, channel 1 moves
// into slot 0 and turns yellow.
const QColor TWaveDisp::kSlotColours[3] = {QColor(255, 255, 0), QColor(0, 255, 0), QColor(255, 0, 0)};

// Shares the 1000 units of the y axis (-500 to 500) evenly among the ticked channels, first
// channel on top. With six ticked, 1000 / 6 = 166 and the half height is 83, so the baselines are
// 417, 251, 85, -81, -247 and -413. The integer divisions may leave a few units unused at the
// bottom, here 4.
void LayoutWaveBands(WaveDisplayState& s, const bool ticked[kWaveChannels])
{
    int e = 0;
    for (int c = 0; c < kWaveChannels; ++c) e += ticked[c] ? 1 : 0;
    if (e == 0) {
        // With nothing ticked the division is skipped, and BandHalfHeight keeps its former value
        // for the scale below.
        for (int& b : s.Baseline) b = 0;
    } else {
        s.BandHalfHeight = (1000 / e) / 2;
        int k = 0;
        // An unticked channel keeps its old baseline; this does no harm because AssignWaveSeries
        // gives it no slot. The k-th ticked channel is centred an odd number of half heights below
        // 500.
        for (int c = 0; c < kWaveChannels; ++c)
            if (ticked[c]) s.Baseline[c] = 500 - (2 * ++k - 1) * s.BandHalfHeight;
    }
    // 32767 is the largest 16-bit sample, so a full-scale value just reaches the edge of its band.
    // The lowest, -32768, is cut back to the same distance by the truncation in WavePlotY.
    s.WaveScale = s.BandHalfHeight / 32767.0;
    for (int c = 0; c < kWaveChannels; ++c) s.ChannelSelected[c] = ticked[c];
}

// Packs the ticked channels into the first slots in channel order: ticks on 0, 2 and 5 give slots
// 0, 1 and 2 and a count of 3. Entries from ActiveSeriesCount on are left over from earlier calls
// and must not be read.
void AssignWaveSeries(WaveDisplayState& s, const bool ticked[kWaveChannels])
{
    s.ActiveSeriesCount = 0;
    for (int c = 0; c < kWaveChannels; ++c)
        if (ticked[c]) s.SeriesChannel[s.ActiveSeriesCount++] = c;
}

// Truncates toward zero before adding the baseline, so the curve is symmetrical about it. With six
// bands, sample 16384 on the first channel gives 41.5, cut to 41, and y = 458; sample -16384 gives
// 376.
int WavePlotY(const WaveDisplayState& s, int channel, int sample)
{
    return static_cast<int>(std::trunc(sample * s.WaveScale)) + s.Baseline[channel];
}

namespace {

// "2021-4-16-9-5-3_2.txt" → 2.
int NameSuffix(const QString& path)
{
    const QString stem = QFileInfo(path).completeBaseName();
    const qsizetype underscore = stem.lastIndexOf('_');
    // A name without a numeric suffix ranks as 1, which places it before "_2" of the same second.
    if (underscore < 0) return 1;
    bool ok = false;
    const int n = stem.mid(underscore + 1).toInt(&ok);
    return ok ? n : 1;
}

// A file name that may wrap after its dashes in the narrow panel.
QString Breakable(QString name)
{
    // Inserts a zero-width space after each dash. The result is for labels only; as a path it
    // would not match the file.
    return name.replace(QLatin1Char('-'), QStringLiteral("-\u200B"));
}

QFont KaiFont(int pixels)
{
    QFont f(QStringLiteral("楷体"));
    f.setPixelSize(pixels);
    return f;
}

}  // namespace

// Lists the .txt files of the folder, newest first. Contents are not checked here, so an entry may
// still fail to open; a missing folder gives an empty list.
std::vector<WaveRecordEntry> ListWaveRecords(const QString& folder)
{
    std::vector<WaveRecordEntry> records;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::NoSort);
    for (const QFileInfo& f : files) {
        WaveRecordEntry e;
        e.Path = f.absoluteFilePath();
        DATETIME c;
        // The clock in the name takes precedence because the modification time can change when a
        // file is copied or edited.
        if (WaveFileNameClock(f.fileName().toStdString(), c))
            e.Time = QDateTime(QDate(c.Year, c.Month, c.Day), QTime(c.Hour, c.Minute, c.Second));
        else
            e.Time = f.lastModified();
        records.push_back(e);
    }
    std::sort(records.begin(), records.end(), [](const WaveRecordEntry& a, const WaveRecordEntry& b) {
        // Greater-than gives descending order. Equal times are decided by the suffix as a number,
        // so "_10" stands above "_2", which a text comparison would reverse; the path settles what
        // is still equal.
        return std::make_tuple(a.Time, NameSuffix(a.Path), a.Path) > std::make_tuple(b.Time, NameSuffix(b.Path), b.Path);
    });
    return records;
}

WaveRecordPicker::WaveRecordPicker(const QString& folder, const QString& offered, QWidget* parent)
    : QDialog(parent), folder_(folder)
{
    setWindowTitle(tr("打开"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("%1（最新的在前）").arg(QDir::toNativeSeparators(folder)), this));
    list_ = new QListWidget(this);
    list_->setMinimumSize(360, 280);
    // Made absolute because the entries' paths are absolute and the two are compared as text.
    const QString offeredPath = offered.isEmpty() ? QString() : QFileInfo(offered).absoluteFilePath();
    for (const WaveRecordEntry& e : ListWaveRecords(folder)) {
        auto* item = new QListWidgetItem(QStringLiteral("%1    %2").arg(QFileInfo(e.Path).fileName(),
                                                                          e.Time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                                         list_);
        item->setData(Qt::UserRole, e.Path);
        item->setToolTip(QDir::toNativeSeparators(e.Path));
        if (e.Path == offeredPath) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            list_->setCurrentItem(item);
        }
    }
    // Without a match for the offered record the top row, the newest, is preselected.
    if (!list_->currentItem() && list_->count() > 0) list_->setCurrentRow(0);
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    auto* open = new QPushButton(tr("打开"), this);
    auto* other = new QPushButton(tr("其他文件…"), this);
    auto* cancel = new QPushButton(tr("取消"), this);
    open->setDefault(true);
    open->setEnabled(list_->count() > 0);
    buttons->addWidget(other);
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    auto take = [this] {
        if (const QListWidgetItem* item = list_->currentItem()) {
            // Stored before accept(), since the caller reads the choice as soon as exec() returns.
            chosen_ = item->data(Qt::UserRole).toString();
            accept();
        }
    };
    connect(open, &QPushButton::clicked, this, take);
    connect(list_, &QListWidget::itemActivated, this, take);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(other, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, tr("打开"), folder_);
        // Cancelling the file dialog leaves this picker open for another choice.
        if (file.isEmpty()) return;
        chosen_ = file;
        accept();
    });
}

// Builds the panel, the chart and the shared menu once; later calls only refill and rename what is
// made here. The window starts with no record open.
TWaveDisp::TWaveDisp(QString dataRoot, QWidget* parent)
    : QWidget(parent, Qt::Window), dataRoot_(std::move(dataRoot)), samples_(std::make_unique<WaveSamples>())
{
    setWindowTitle(tr("同期波形"));
    resize(kClientWidth, kClientHeight);

    // The left panel: the channel boxes, the record offered, the record open.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel_ = new QWidget;
    // A plain child widget does not paint its palette's background by itself; without this the
    // green would not show.
    panel_->setAutoFillBackground(true);
    QPalette green = panel_->palette();
    green.setColor(QPalette::Window, kMoneyGreen);
    panel_->setPalette(green);
    scroll->setPalette(green);
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    auto* group = new QGroupBox(tr("显示波形选择"), panel_);
    group->setFont(KaiFont(14));
    auto* groupLayout = new QVBoxLayout(group);
    for (int c = 0; c < kWaveChannels; ++c) {
        auto* box = new QCheckBox(UiText(kWaveChannelNames[c]), group);
        box->setFont(KaiFont(13));
        box->setChecked(c < 6);
        // clicked comes from the user, not from setChecked, so code that changes a box must call
        // SelectionChanged itself.
        connect(box, &QCheckBox::clicked, this, [this] { SelectionChanged(); });
        groupLayout->addWidget(box);
        boxes_[c] = box;
    }
    panelLayout->addWidget(group);

    offer_ = new QWidget(panel_);
    auto* offerLayout = new QVBoxLayout(offer_);
    offerLayout->setContentsMargins(0, 8, 0, 0);
    auto* offerTitle = new QLabel(tr("新录波数据："), offer_);
    offerTitle->setFont(KaiFont(13));
    offerName_ = new QLabel(offer_);
    offerName_->setWordWrap(true);
    offerName_->setFont(KaiFont(12));
    offerButton_ = new QPushButton(tr("显示"), offer_);
    offerButton_->setFont(KaiFont(13));
    connect(offerButton_, &QPushButton::clicked, this, [this] { OpenOfferedRecord(); });
    offerLayout->addWidget(offerTitle);
    offerLayout->addWidget(offerName_);
    offerLayout->addWidget(offerButton_);
    offer_->hide();
    panelLayout->addWidget(offer_);

    openName_ = new QLabel(panel_);
    openName_->setWordWrap(true);
    openName_->setFont(KaiFont(12));
    panelLayout->addWidget(openName_);
    loadStatus_ = new QLabel(panel_);
    loadStatus_->setObjectName(QStringLiteral("LoadStatus"));
    loadStatus_->setWordWrap(true);
    loadStatus_->setFont(KaiFont(12));
    // Server messages and file names are shown here; as plain text, anything in them that looks
    // like markup stays literal.
    loadStatus_->setTextFormat(Qt::PlainText);
    panelLayout->addWidget(loadStatus_);
    panelLayout->addStretch(1);
    scroll->setWidget(panel_);

    // The chart: fixed axes, nine series in their slot colours.
    chart_ = new QChart;
    // Every tick of a box refills the series, and animation would replay the curves each time.
    chart_->setAnimationOptions(QChart::NoAnimation);
    QLinearGradient background(0.0, 0.0, 0.0, 1.0);
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0.0, QColor(40, 48, 64));
    background.setColorAt(1.0, QColor(8, 10, 16));
    chart_->setBackgroundBrush(background);
    chart_->setBackgroundRoundness(0);
    chart_->legend()->setVisible(true);
    chart_->legend()->setAlignment(Qt::AlignTop);
    chart_->legend()->setLabelColor(QColor(230, 230, 230));
    chart_->legend()->setFont(KaiFont(13));
    auto* x = new QValueAxis;
    x->setRange(0, kWavePoints);
    x->setTickCount(10);
    x->setLabelFormat(QStringLiteral("%d"));
    auto* y = new QValueAxis;
    y->setRange(-500, 500);
    y->setTickCount(11);
    y->setLabelFormat(QStringLiteral("%d"));
    for (QValueAxis* axis : {x, y}) {
        axis->setLabelsColor(QColor(220, 220, 220));
        axis->setGridLineColor(QColor(90, 100, 120));
        axis->setLinePenColor(QColor(160, 160, 160));
    }
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);
    // One series per possible slot, hidden until AssignSeries gives it a channel. The chart owns
    // them, and series_ keeps plain pointers for reuse.
    for (int slot = 0; slot < kWaveChannels; ++slot) {
        auto* s = new QLineSeries;
        QPen pen(kSlotColours[slot % 3]);
        pen.setWidth(1);
        s->setPen(pen);
        s->setPointsVisible(false);
        chart_->addSeries(s);
        // Both the series and the axis must already belong to the chart when they are attached.
        s->attachAxis(x);
        s->attachAxis(y);
        s->setVisible(false);
        series_[slot] = s;
    }
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    view_ = new QChartView(chart_);
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setBackgroundBrush(QColor(8, 10, 16));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(scroll);
    splitter->addWidget(view_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kPanelWidth, kClientWidth - kPanelWidth});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // The chart and the panel share the menu "打开" / "清除".
    menu_ = new QMenu(this);
    openAction_ = menu_->addAction(tr("打开"));
    clearAction_ = menu_->addAction(tr("清除"));
    connect(openAction_, &QAction::triggered, this, [this] { ChooseAndOpen(); });
    connect(clearAction_, &QAction::triggered, this, [this] { ClearRecord(); });
    for (QWidget* w : {static_cast<QWidget*>(view_), static_cast<QWidget*>(panel_)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in the coordinates of the widget clicked, so each connection
        // captures its own w to map it to the screen.
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { menu_->popup(w->mapToGlobal(at)); });
    }

    // Must come after the boxes and series exist, as both calls read them. It makes the legend and
    // bands match the initial ticks before any record is opened.
    LayoutBands();
    AssignSeries();
}

QString TWaveDisp::WaveFolder() const
{
    return QString::fromStdString(gl::WaveFolder(dataRoot_.toStdString()).string());
}

void TWaveDisp::Ticked(bool ticked[kWaveChannels]) const
{
    for (int c = 0; c < kWaveChannels; ++c) ticked[c] = boxes_[c]->isChecked();
}

void TWaveDisp::LayoutBands()
{
    bool ticked[kWaveChannels];
    Ticked(ticked);
    LayoutWaveBands(state_, ticked);
}

void TWaveDisp::ClearChart()
{
    // Removes the points only; names, visibility and the channel assignment stay.
    for (QLineSeries* s : series_) s->clear();
}

void TWaveDisp::AssignSeries()
{
    bool ticked[kWaveChannels];
    Ticked(ticked);
    // All are hidden first because fewer ticks use fewer slots, and a slot left over would keep
    // its old name in the legend.
    for (QLineSeries* s : series_) s->setVisible(false);
    AssignWaveSeries(state_, ticked);
    for (int slot = 0; slot < state_.ActiveSeriesCount; ++slot) {
        series_[slot]->setName(UiText(kWaveChannelNames[state_.SeriesChannel[slot]]));
        series_[slot]->setVisible(true);
    }
}

// Plots the current samples against their index for the active slots. It relies on LayoutBands and
// AssignSeries having run for the present ticks.
void TWaveDisp::PlotWave()
{
    QList<QPointF> points(kWavePlotPoints);
    for (int slot = 0; slot < state_.ActiveSeriesCount; ++slot) {
        const int c = state_.SeriesChannel[slot];
        const int16_t* samples = samples_->Samples[c];
        for (int i = 0; i < kWavePlotPoints; ++i) points[i] = QPointF(i, WavePlotY(state_, c, samples[i]));
        // The list is reused for the next slot; Qt's copy-on-write keeps the points already handed
        // over unchanged.
        series_[slot]->replace(points);
    }
}

// Fewer or more ticks change the height and place of each band, so all curves are rebuilt, not
// just the one toggled. With no record open only the bands and the legend change.
void TWaveDisp::SelectionChanged()
{
    LayoutBands();
    ClearChart();
    AssignSeries();
    if (!open_.isEmpty()) PlotWave();
}

// Returns true only when the record is loaded and drawn. A missing or too short file fails
// silently, which lets OpenNewestRecord move on; other parse failures also show a warning.
bool TWaveDisp::OpenWaveFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) return false;
    const WaveParse parse = ReadWaveFile(path.toStdString(), *samples_);
    if (parse.Status == WaveParseStatus::TooShort) return false;
    if (parse.Status != WaveParseStatus::Loaded) {
        ShowProblem(this, tr("同期波形"),
                    tr("%1 不是录波数据：%2")
                        .arg(QDir::toNativeSeparators(info.absoluteFilePath()), UiText(parse.Message)));
        return false;
    }
    open_ = info.absoluteFilePath();
    // A local file has no server key; an empty openKey_ tells the two kinds of open record apart.
    openKey_.clear();
    // The offer disappears only when the offered file itself was opened, not some other record.
    if (!offered_.isEmpty() && QFileInfo(offered_).absoluteFilePath() == open_) offer_->hide();
    ShowOpened(info.fileName(), QDir::toNativeSeparators(open_));
    return true;
}

// The common end of opening a local or a server record. samples_ must already hold the new record,
// because the curves are drawn from it here.
void TWaveDisp::ShowOpened(const QString& name, const QString& tip)
{
    openName_->setText(tr("当前：%1").arg(Breakable(name)));
    openName_->setToolTip(tip);
    LayoutBands();
    ClearChart();
    AssignSeries();
    PlotWave();
}

void TWaveDisp::ChooseAndOpen()
{
    // The server picker is kept and does not block: this returns at once, and the choice arrives
    // later through its Chosen signal. The offered key is set before Refresh so that Listed can
    // mark its row.
    if (picker_) {
        picker_->SetOffered(offeredKey_);
        picker_->show();
        picker_->raise();
        picker_->Refresh();
        return;
    }
    WaveRecordPicker picker(WaveFolder(), offered_, this);
    if (picker.exec() != QDialog::Accepted) return;
    OpenWaveFile(picker.ChosenPath());
}

void TWaveDisp::ClearRecord()
{
    // The samples stay in memory, but the empty open_ keeps SelectionChanged from drawing them
    // again. The ticks and a pending offer are not touched.
    ClearChart();
    open_.clear();
    openKey_.clear();
    openName_->clear();
}

// Shows the name and the button in the panel; the file is not read until the user asks for it.
void TWaveDisp::OfferRecord(const QString& path)
{
    offered_ = path;
    offerName_->setText(Breakable(QFileInfo(path).fileName()));
    offerName_->setToolTip(QDir::toNativeSeparators(path));
    offer_->show();
}

// A server offer comes before a local one. For the server, true means that the request was sent,
// not that the record has loaded.
bool TWaveDisp::OpenOfferedRecord()
{
    if (!offeredKey_.isEmpty() && records_) {
        OpenServerRecord(offeredKey_);
        return true;
    }
    return !offered_.isEmpty() && OpenWaveFile(offered_);
}

// Goes from newest to oldest until a file opens, so an incomplete latest record gives way to the
// one before it. False means none could be opened.
bool TWaveDisp::OpenNewestRecord()
{
    for (const WaveRecordEntry& e : ListWaveRecords(WaveFolder()))
        if (OpenWaveFile(e.Path)) return true;
    return false;
}

QImage TWaveDisp::Snapshot() { return RenderWindow(*this); }

// --- records from a records server ---------------------------------------------

void TWaveDisp::SetRecordsSource(RecordsDestination* destination, std::function<RecordsViewer()> viewer)
{
    // The old picker refers to the previous destination, so it goes before records_ changes.
    delete picker_;
    picker_ = nullptr;
    // A null destination, or one that does not use a server, leaves records_ null and the window
    // on its local folder.
    records_ = destination && destination->UsesServer() ? destination : nullptr;
    if (!records_) return;
    picker_ = new ServerWaveRecordPicker(*records_, std::move(viewer), this);
    picker_->setObjectName(QStringLiteral("ServerWaveRecordPicker"));
    connect(picker_, &ServerWaveRecordPicker::Chosen, this,
            [this](const QString& key, const QString& fileName) { OpenServerRecord(key, fileName); });
}

void TWaveDisp::ViewerChanged()
{
    if (picker_) picker_->ViewerChanged();
}

void TWaveDisp::OfferServerRecord(const std::string& key)
{
    offeredKey_ = QString::fromStdString(key);
    // Clears the local offer, so the button can only mean this server record.
    offered_.clear();
    offerName_->setText(tr("记录服务器上的新录波"));
    offerName_->setToolTip(offeredKey_);
    offer_->show();
}

// Asks for the record and returns; the callback parses and shows it. Until then the record on
// display stays, and it also stays when loading fails.
void TWaveDisp::OpenServerRecord(const QString& key, const QString& fileName)
{
    if (!records_ || key.isEmpty()) return;
    loading_ = true;
    loadStatus_->setText(fileName.isEmpty() ? tr("正在读取…") : tr("正在读取 %1…").arg(fileName));
    // If record A is asked for as number 1 and B as number 2, A's late answer finds loadNumber_ at
    // 2 and is ignored, so it cannot replace B.
    const uint64_t number = ++loadNumber_;
    records_->LoadWaveRecordAsync(key.toStdString(), this, [this, number, key](const WaveRecordLoad& load) {
        if (number != loadNumber_) return;   // a later choice is on its way
        loading_ = false;
        if (!load.Ok) {
            const QString why = tr("读取失败：%1").arg(UiText(load.Message));
            loadStatus_->setText(why);
            ShowProblem(this, tr("同期波形"), why);
            return;
        }
        const QString name = QString::fromStdString(load.Content.FileName);
        // Parsed into a separate buffer, which replaces samples_ only after success; a bad record
        // therefore cannot damage the curves on display.
        auto samples = std::make_unique<WaveSamples>();
        const WaveParse parse = ParseWaveFile(load.Content.Text, *samples);
        if (parse.Status != WaveParseStatus::Loaded) {
            const QString why = parse.Status == WaveParseStatus::TooShort
                                    ? tr("%1 不是完整的录波数据").arg(name)
                                    : tr("%1 不是录波数据：%2").arg(name, UiText(parse.Message));
            loadStatus_->setText(why);
            // An incomplete record is reported in the status line alone; a malformed one also gets
            // a warning box.
            if (parse.Status == WaveParseStatus::Malformed) ShowProblem(this, tr("同期波形"), why);
            return;
        }
        samples_ = std::move(samples);
        loadStatus_->clear();
        open_ = name;
        openKey_ = key;
        if (offeredKey_ == key) offer_->hide();
        const RecordMeta& m = load.Info.Meta;
        ShowOpened(name, tr("%1\n账号 %2　工作站 %3　%4")
                             .arg(name, QString::fromStdString(m.Account), QString::fromStdString(m.Workstation),
                                  QString::fromStdString(LocalTimeText(m.RecordedAtMs))));
    });
}

// Builds an empty list; nothing is queried until Refresh is called.
ServerWaveRecordPicker::ServerWaveRecordPicker(RecordsDestination& destination, std::function<RecordsViewer()> viewer,
                                               QWidget* parent)
    : QDialog(parent), destination_(destination), viewer_(std::move(viewer))
{
    setWindowTitle(tr("打开"));
    auto* layout = new QVBoxLayout(this);
    filters_ = new RecordsFilterBar(this);
    auto* look = new QPushButton(tr("查看"), filters_);
    filters_->AddToRow(look);
    connect(look, &QPushButton::clicked, this, [this] { Refresh(); });
    layout->addWidget(filters_);
    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    list_ = new QListWidget(this);
    list_->setMinimumSize(480, 280);
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    open_ = new QPushButton(tr("打开"), this);
    auto* cancel = new QPushButton(tr("取消"), this);
    open_->setDefault(true);
    // Stays disabled until Listed has put at least one row into the list.
    open_->setEnabled(false);
    buttons->addStretch(1);
    buttons->addWidget(open_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    auto take = [this] {
        if (const QListWidgetItem* item = list_->currentItem()) {
            // Key and file name travel together in the item's two data roles; the name is needed
            // for the "reading" text before the record arrives.
            emit Chosen(item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toString());
            accept();
        }
    };
    connect(open_, &QPushButton::clicked, this, take);
    connect(list_, &QListWidget::itemActivated, this, take);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Last, because it uses the filter bar, the status line, the list and the button.
    ViewerChanged();
}

bool ServerWaveRecordPicker::IsTeacher(const RecordsViewer& viewer) const
{
    return SeesEveryone(viewer, destination_.Settings().TeacherRights);
}

// Call when the user may have changed. The filter bar is adjusted on each call, but the list is
// emptied only when the account differs from the one it was made for.
void ServerWaveRecordPicker::ViewerChanged()
{
    const RecordsViewer viewer = viewer_ ? viewer_() : RecordsViewer{};
    filters_->setVisible(IsTeacher(viewer));
    if (viewer.Account == listedAccount_) return;
    listedAccount_ = viewer.Account;
    // Makes an answer still under way for the former account outdated; without this its rows would
    // appear in the new user's list.
    ++queryNumber_;
    querying_ = false;
    status_->clear();
    list_->clear();
    open_->setEnabled(false);
    filters_->Reset();
}

// Starts a query for the present viewer and filter. False means the filter was refused: its reason
// is shown, no query is sent and the rows already listed stay.
bool ServerWaveRecordPicker::Refresh()
{
    const RecordsViewer viewer = viewer_ ? viewer_() : RecordsViewer{};
    QString problem;
    const std::optional<RecordsFilter> filter = filters_->Filter(IsTeacher(viewer), &problem);
    if (!filter) {
        status_->setText(problem);
        return false;
    }
    listedAccount_ = viewer.Account;
    querying_ = true;
    status_->setText(tr("正在读取…"));
    const uint64_t number = ++queryNumber_;
    destination_.QueryWaveRecordsAsync(viewer, *filter, this, [this, number](const WaveRecordList& list) {
        // Only the latest query may fill the list, whatever order the answers come in.
        if (number == queryNumber_) Listed(list);
    });
    return true;
}

// Replaces the rows with those of a successful answer; after a failure the old rows stay below the
// message.
void ServerWaveRecordPicker::Listed(const WaveRecordList& list)
{
    querying_ = false;
    if (!list.Ok) {
        status_->setText(tr("读取失败：%1").arg(UiText(list.Message)));
        return;
    }
    // isHidden tells whether the bar itself was switched off for this viewer; isVisible would also
    // be false while the dialog is closed.
    const bool teacher = !filters_->isHidden();
    status_->setText(tr("共 %1 条录波记录（最新的在前）").arg(list.Rows.size()));
    list_->clear();
    std::vector<RecordMeta> meta;
    meta.reserve(list.Rows.size());
    // Walks the rows from the back, so the last one delivered stands on top.
    for (auto r = list.Rows.rbegin(); r != list.Rows.rend(); ++r) {
        const QString account = QString::fromStdString(r->Meta.Account);
        const QString workstation = QString::fromStdString(r->Meta.Workstation);
        const QString when = QString::fromStdString(LocalTimeText(r->Meta.RecordedAtMs));
        QString text = QStringLiteral("%1    %2").arg(QString::fromStdString(r->FileName), when);
        if (teacher) text += QStringLiteral("    %1 / %2").arg(account, workstation);
        auto* item = new QListWidgetItem(text, list_);
        const QString key = QString::fromStdString(r->Meta.Key);
        item->setData(Qt::UserRole, key);
        item->setData(Qt::UserRole + 1, QString::fromStdString(r->FileName));
        item->setToolTip(tr("账号 %1　工作站 %2").arg(account, workstation));
        if (key == offered_) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            list_->setCurrentItem(item);
        }
        meta.push_back(r->Meta);
    }
    // Without the offered record among the rows the top one is selected, so the open button has
    // something to act on.
    if (!list_->currentItem() && list_->count() > 0) list_->setCurrentRow(0);
    open_->setEnabled(list_->count() > 0);
    if (teacher) filters_->AddChoices(meta);
}

}  // namespace gl
