/*
 * Shows saved data records in three tables, one per group of columns, and exports the shown rows
 * as CSV. ReadBack reads the local store at once or, with a records server, starts a query whose
 * answer comes later through QueryDone. Both ways end in Fill, which also blanks the tables and
 * keeps the rows in shown_, from where the export takes them. The number in queryNumber_ rises
 * with a new query or a change of account, so an answer that carries an older number is dropped.
 */
#include "ui/history_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QFileDialog>
#include <QDateTime>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QShowEvent>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <span>

#include "core/format_value.h"
#include "store/data_export.h"
#include "ui/language.h"
#include "ui/view_support.h"

namespace gl {

namespace {

// One column of a table: its header and the text of a record's cell
// (nothing: the cell stays blank).
struct HistoryColumn {
    // Holds the untranslated source text; the constructor translates it when it fills the header
    // cells.
    const char* Header;
    std::optional<QString> (*Text)(const DataRecord&);
};

// The field is a template argument, so each instance is a plain function that fits
// HistoryColumn::Text and the column tables can be constexpr.
template <int DataRecord::*Field>
std::optional<QString> Whole(const DataRecord& r)
{
    return QString::number(r.*Field);
}

template <double DataRecord::*Field, unsigned Decimals>
std::optional<QString> Decimal(const DataRecord& r)
{
    return QString::fromStdString(FormatValue(r.*Field, Decimals));
}

std::optional<QString> GovernorMode(const DataRecord& r) { return GovernorRunModeText(r.GovernorRunMode); }
std::optional<QString> ExcitationMode(const DataRecord& r) { return ExcitationRunModeText(r.ExcitationRunMode); }

// The order here is the order on screen: the header and the cells of a column are both found by
// its index in this array.
constexpr HistoryColumn kGovernorColumns[] = {
    {QT_TRANSLATE_NOOP("gl::THistoryF", "实际转速"), &Whole<&DataRecord::GeneratorSpeed>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "给定转速"), &Whole<&DataRecord::SpeedSetpoint>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "电枢电压"), &Decimal<&DataRecord::MotorArmatureVoltage, 1>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "电枢电流"), &Decimal<&DataRecord::MotorArmatureCurrent, 2>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "功角"), &Decimal<&DataRecord::PowerAngle, 1>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "运行方式"), &GovernorMode},
};

// "给定机端电压" heads the column 机端给定电压 and "功率因素" heads 功率因数:
// the headers read as the laboratory's tables print them.
constexpr HistoryColumn kExcitationColumns[] = {
    {QT_TRANSLATE_NOOP("gl::THistoryF", "机端电压"), &Decimal<&DataRecord::GeneratorVoltage, 1>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "给定机端电压"), &Decimal<&DataRecord::VoltageSetpoint, 1>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "励磁电压"), &Decimal<&DataRecord::FieldVoltage, 1>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "励磁电流"), &Decimal<&DataRecord::FieldCurrent, 2>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "给定励磁电流"), &Decimal<&DataRecord::FieldCurrentSetpoint, 2>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "定子电流"), &Decimal<&DataRecord::StatorCurrent, 2>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "有功功率"), &Decimal<&DataRecord::ActivePower, 2>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "无功功率"), &Decimal<&DataRecord::ReactivePower, 2>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "控制角"), &Decimal<&DataRecord::ControlAngle, 1>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "功率因素"), &Decimal<&DataRecord::PowerFactor, 2>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "频率"), &Decimal<&DataRecord::GeneratorFrequency, 2>},
    {"CS", &Decimal<&DataRecord::ControlSignal, 2>},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "运行方式"), &ExcitationMode},
};

constexpr HistoryColumn kSynchronizerColumns[] = {
    {"UG", &Decimal<&DataRecord::UG, 1>},
    {"US", &Decimal<&DataRecord::US, 1>},
    {"UD", &Decimal<&DataRecord::UD, 1>},
    {"FG", &Decimal<&DataRecord::FG, 2>},
    {"FS", &Decimal<&DataRecord::FS, 2>},
    {"FD", &Decimal<&DataRecord::FD, 2>},
};

// Describes one group box and its grid. The number of columns is taken from the span, so a column
// added to an array above needs no count changed elsewhere.
struct HistoryTable {
    const char* Caption;
    QRect Geometry;   // of the group box, client coordinates
    std::span<const HistoryColumn> Columns;
    int ColumnWidth;  // pixels
};

// The two narrow tables make room for the record time beside their six
// columns; the excitation table scrolls sideways as it always did.
const HistoryTable kTables[3] = {
    {QT_TRANSLATE_NOOP("gl::THistoryF", "调速相关数据"), QRect(8, 8, 641, 177), kGovernorColumns, 84},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "励磁相关数据"), QRect(8, 192, 1289, 193), kExcitationColumns, 100},
    {QT_TRANSLATE_NOOP("gl::THistoryF", "同期相关数据"), QRect(652, 8, 641, 177), kSynchronizerColumns, 84},
};
constexpr int kTimeHeaderWidth = 110;
constexpr int kTimeHeaderFontPixels = 14;

QFont KaiFont(int pixels)
{
    QFont f(QStringLiteral("楷体"));
    f.setPixelSize(pixels);
    return f;
}

// "04-16 09:05:03" of a stamp "2021-04-16 09:05:03.120" (the whole stamp is
// the label's tool tip); another text as it is; "—" for a row recorded
// without a time.
QString RecordTimeLabel(const std::string& stamp)
{
    if (stamp.empty()) return QStringLiteral("—");
    const QString text = QString::fromStdString(stamp);
    // Only the length and three separators are tested, not the digits. For the 23-character stamp
    // above, mid(5, 14) skips "2021-" and stops before ".120".
    const bool standard = text.size() == 23 && text[4] == '-' && text[10] == ' ' && text[19] == '.';
    return standard ? text.mid(5, 14) : text;
}

// The window's texts, under the window's own context (its tr()'s).
QString Tr(const char* text) { return QCoreApplication::translate("gl::THistoryF", text); }

}  // namespace

// Mode 1 gives the closed-loop text and every other number the open-loop one, so this cell is
// never blank for a record.
QString GovernorRunModeText(int mode)
{
    return mode == 1 ? Tr(QT_TRANSLATE_NOOP("gl::THistoryF", "闭环")) : Tr(QT_TRANSLATE_NOOP("gl::THistoryF", "开环"));
}

std::optional<QString> ExcitationRunModeText(int mode)
{
    static const char* const kModes[] = {QT_TRANSLATE_NOOP("gl::THistoryF", "恒UG"), QT_TRANSLATE_NOOP("gl::THistoryF", "恒IF"),
                                         QT_TRANSLATE_NOOP("gl::THistoryF", "恒a"), QT_TRANSLATE_NOOP("gl::THistoryF", "恒Q")};
    // Keeps the index inside the four names. A mode of 4 or -1 gives nothing, and Fill then leaves
    // the cell blank.
    if (mode < 0 || mode > 3) return std::nullopt;
    return Tr(kModes[mode]);
}

DataRecordAppend RecordDataFromDesk(QWidget* parent, const Plant& p, const QString& dataRoot)
{
    // The plant's clock stamps the record once it holds a year above 0; until then the stamp comes
    // from CurrentDataRecordTimeStamp.
    const std::string stamp = p.ClockNow.Year > 0 ? DataRecordTimeStamp(p.ClockNow) : CurrentDataRecordTimeStamp();
    const DataRecordAppend result = AppendDataRecord(dataRoot.toStdString(), p, stamp);
    if (!result.Ok)
        ShowProblem(parent, Tr(QT_TRANSLATE_NOOP("gl::THistoryF", "数据记录")),
                    Tr(QT_TRANSLATE_NOOP("gl::THistoryF", "数据记录失败：%1")).arg(UiText(result.Message)));
    // The result is returned even after a failure was shown, so the caller can tell but need not
    // report it again.
    return result;
}

THistoryF::THistoryF(QString dataRoot, QWidget* parent) : QWidget(parent, Qt::Window), dataRoot_(std::move(dataRoot))
{
    setWindowTitle(tr("历史数据"));
    setFixedSize(kClientWidth, kClientHeight);

    for (int n = 0; n < 3; ++n) {
        const HistoryTable& t = kTables[n];
        auto* group = new QGroupBox(tr(t.Caption), this);
        group->setFont(KaiFont(16));
        group->setGeometry(t.Geometry);
        GridShape shape;
        shape.Columns = static_cast<int>(t.Columns.size());
        // Row 0 is for the headers, so the records start at grid row 1.
        shape.Rows = 1 + kBlankRows;
        shape.ColumnWidth = t.ColumnWidth;
        shape.ScrollBars = true;
        auto* grid = new StringGrid(shape, group);
        for (int c = 0; c < shape.Columns; ++c) grid->SetCell(c, 0, tr(t.Columns[static_cast<std::size_t>(c)].Header));
        // The record time heads each row.
        QHeaderView* times = grid->verticalHeader();
        QFont timeFont = grid->font();
        timeFont.setPixelSize(kTimeHeaderFontPixels);
        times->setFont(timeFont);
        times->setFixedWidth(kTimeHeaderWidth);
        times->setVisible(true);
        auto* layout = new QVBoxLayout(group);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(grid);
        groups_[n] = group;
        grids_[n] = grid;
    }
    // The three tables show the same records row for row: they scroll together.
    for (StringGrid* a : grids_)
        for (StringGrid* b : grids_)
            if (a != b) connect(a->verticalScrollBar(), &QScrollBar::valueChanged, b->verticalScrollBar(), &QScrollBar::setValue);

    auto button = [this](const char* caption, int left, int top) {
        auto* b = new QPushButton(tr(caption), this);
        b->setFont(KaiFont(16));
        b->setGeometry(left, top, 121, 33);
        return b;
    };
    readBack_ = button(QT_TRANSLATE_NOOP("gl::THistoryF", "查看数据"), 416, 398);
    blank_ = button(QT_TRANSLATE_NOOP("gl::THistoryF", "清除数据"), 632, 397);
    export_ = button(QT_TRANSLATE_NOOP("gl::THistoryF", "导出数据"), 848, 397);
    export_->setEnabled(false);
    connect(readBack_, &QPushButton::clicked, this, [this] { ReadBack(); });
    connect(blank_, &QPushButton::clicked, this, [this] { Blank(); });
    connect(export_, &QPushButton::clicked, this, [this] { AskAndExport(); });

    // The teacher's filters beside the buttons, and the reading's state
    // after them; both only with a records server.
    filters_ = new RecordsFilterBar(this);
    filters_->setGeometry(8, 397, 400, 33);
    // The bar's hidden state doubles as the teacher flag: QueryDone and Fill ask isHidden(), which
    // stays meaningful while the whole window is closed, as isVisible() would not.
    filters_->hide();
    queryStatus_ = new QLabel(this);
    queryStatus_->setObjectName(QStringLiteral("QueryStatus"));
    queryStatus_->setGeometry(978, 397, 316, 33);
    queryStatus_->setTextFormat(Qt::PlainText);
    queryStatus_->setWordWrap(true);
    queryStatus_->hide();
    // Comes last because Fill uses the grids, the filter bar and the export button, which must all
    // exist by now.
    Fill({});
}

void THistoryF::SetRecordsSource(RecordsDestination* destination, std::function<RecordsViewer()> viewer)
{
    // A null destination, or one without a server, leaves records_ null, and ReadBack then reads
    // the local store. The pointer is not owned and must stay valid as long as it is set here.
    records_ = destination && destination->UsesServer() ? destination : nullptr;
    viewer_ = std::move(viewer);
    queryStatus_->setVisible(records_ != nullptr);
    ViewerChanged();
}

bool THistoryF::IsTeacher(const RecordsViewer& viewer) const
{
    // Without a server nobody counts as a teacher, and the test of records_ also guards the call
    // to Settings().
    return records_ && SeesEveryone(viewer, records_->Settings().TeacherRights);
}

void THistoryF::ViewerChanged()
{
    if (!records_) return;
    const RecordsViewer viewer = viewer_ ? viewer_() : RecordsViewer{};
    // Done before the account is compared, so a change of rights under the same account still
    // shows or hides the filters while the rows stay.
    filters_->setVisible(IsTeacher(viewer));
    if (viewer.Account == shownAccount_) return;
    // Another account's rows are not left for the next one to see, nor an
    // answer still on its way.
    shownAccount_ = viewer.Account;
    // Makes a pending answer outdated: if the query went out as number 4, its callback now finds 5
    // and does nothing. As QueryDone will not run for it, querying_ is cleared here.
    ++queryNumber_;
    querying_ = false;
    queryStatus_->clear();
    filters_->Reset();
    Fill({});
}

// With a server, true means only that the query was started; the rows arrive later. From the local
// store, true means the rows are already shown.
bool THistoryF::ReadBack()
{
    if (records_) return StartQuery();
    const DataRecordRead read = ReadDataRecords(dataRoot_.toStdString());
    // A failed read returns before Fill, so the rows shown earlier stay in place.
    if (!read.Ok) {
        ShowProblem(this, tr("历史数据"), tr("无法读取数据记录：%1").arg(UiText(read.Message)));
        return false;
    }
    Fill(read.Rows);
    return true;
}

bool THistoryF::StartQuery()
{
    // The viewer is asked for again at each query, so rights and account are those of the moment;
    // without a viewer function a default RecordsViewer is used.
    const RecordsViewer viewer = viewer_ ? viewer_() : RecordsViewer{};
    QString problem;
    const std::optional<RecordsFilter> filter = filters_->Filter(IsTeacher(viewer), &problem);
    // A refused filter leaves queryNumber_ alone, so an earlier query still on its way remains
    // valid.
    if (!filter) {
        queryStatus_->setText(problem);
        return false;
    }
    // Records whose rows these will be, so that ViewerChanged clears them for another account but
    // not for this one.
    shownAccount_ = viewer.Account;
    querying_ = true;
    queryStatus_->setText(tr("正在读取…"));
    // The callback keeps its own copy of the number. When a second query starts as 8 while 7 is
    // pending, the answer to 7 no longer matches and is ignored.
    const uint64_t number = ++queryNumber_;
    records_->QueryDataRecordsAsync(viewer, *filter, this, [this, number](const DataRecordList& list) {
        if (number == queryNumber_) QueryDone(list);
    });
    return true;
}

void THistoryF::QueryDone(const DataRecordList& list)
{
    querying_ = false;
    if (!list.Ok) {
        // Only the status text changes on failure; the earlier rows stay and can still be
        // exported.
        queryStatus_->setText(tr("读取失败：%1").arg(UiText(list.Message)));
        return;
    }
    // The two lists run in parallel: meta[i] belongs to rows[i], and Fill pairs them by index.
    std::vector<DataRecord> rows;
    std::vector<RecordMeta> meta;
    rows.reserve(list.Rows.size());
    meta.reserve(list.Rows.size());
    for (const DataRecordEntry& e : list.Rows) {
        rows.push_back(e.Record);
        meta.push_back(e.Meta);
    }
    queryStatus_->setText(tr("共 %1 条记录").arg(rows.size()));
    if (!filters_->isHidden()) filters_->AddChoices(meta);
    Fill(rows, meta);
}

// Clears the view only: the stored records are not touched, and ReadBack can show them again.
void THistoryF::Blank() { Fill({}); }

// Replaces what all three tables show. The list meta may be empty, as after a local read; rows
// without an entry in it show no account or workstation.
void THistoryF::Fill(const std::vector<DataRecord>& rows, const std::vector<RecordMeta>& meta)
{
    shown_ = rows;
    shownMeta_ = meta;
    const bool teacher = !filters_->isHidden();
    const int count = static_cast<int>(rows.size());
    // With fewer records than kBlankRows the table is padded with blank rows; with more it grows
    // to hold them all.
    const int dataRows = std::max(count, kBlankRows);
    for (int n = 0; n < 3; ++n) {
        StringGrid& grid = *grids_[n];
        const std::span<const HistoryColumn> columns = kTables[n].Columns;
        // Repainting is held back while the cells are written and must be switched on again below,
        // or the grid would stay frozen.
        grid.setUpdatesEnabled(false);
        grid.SetRowCount(1 + dataRows);
        for (int r = 0; r < dataRows; ++r) {
            // Rows past the last record get a null record and are written as empty text, which
            // wipes what an earlier, longer list left there.
            const DataRecord* record = r < count ? &rows[static_cast<std::size_t>(r)] : nullptr;
            for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
                std::optional<QString> text;
                if (record) text = columns[static_cast<std::size_t>(c)].Text(*record);
                grid.SetCell(c, r + 1, text.value_or(QString()));
            }
            const RecordMeta* who = r < static_cast<int>(meta.size()) ? &meta[static_cast<std::size_t>(r)] : nullptr;
            QString text = record ? RecordTimeLabel(record->TimeStamp) : QString();
            // The teacher sees whose record each row is.
            if (who && teacher && !who->Account.empty()) text = QString::fromStdString(who->Account) + QLatin1Char(' ') + text;
            // The table takes ownership of the item and deletes the one it replaces, so a new item
            // is made at each filling.
            auto* label = new QTableWidgetItem(text);
            label->setTextAlignment(Qt::AlignCenter);
            if (record) {
                QString tip = tr("序号 %1　记录时间 %2").arg(record->Key).arg(QString::fromStdString(record->TimeStamp));
                if (who)
                    tip += QLatin1Char('\n') + tr("账号 %1　工作站 %2")
                                                   .arg(QString::fromStdString(who->Account),
                                                        QString::fromStdString(who->Workstation));
                label->setToolTip(tip);
            }
            // Header items are counted without the caption row, unlike SetCell: record 0 has its
            // cells in row 1 but its time in header item 0.
            grid.setVerticalHeaderItem(r, label);
        }
        grid.setUpdatesEnabled(true);
    }
    export_->setEnabled(count > 0);
    // Set before the attempt, so that filling a hidden window leaves the scroll to showEvent.
    newestPending_ = true;
    ScrollToNewest();
}

void THistoryF::ScrollToNewest()
{
    // Returning here keeps newestPending_ set, and the next show tries again. When it does scroll,
    // the size itself is the row wanted: with 30 records the newest is in row 30, since row 0
    // holds the headers.
    if (!isVisible() || shown_.empty()) return;
    // The newest record at the bottom of the view, not the blank rows below it.
    for (StringGrid* grid : grids_) grid->ScrollRowToBottom(static_cast<int>(shown_.size()));
    newestPending_ = false;
}

void THistoryF::showEvent(QShowEvent* e)
{
    // Qt already reports the widget as visible when it delivers this event, so the visibility test
    // in ScrollToNewest passes.
    QWidget::showEvent(e);
    if (newestPending_) ScrollToNewest();
}

StoreResult THistoryF::ExportShownRows(const QString& file) const
{
    // Writes the records kept by Fill, not the formatted cell texts. The accounts and workstations
    // in shownMeta_ are not passed on.
    return ExportDataRecordsCsv(file.toStdString(), shown_);
}

void THistoryF::AskAndExport()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString file = QFileDialog::getSaveFileName(this, tr("导出数据"), QDir(folder).filePath(tr("数据记录.csv")),
                                                tr("CSV 文件 (*.csv)"));
    // An empty name means the user cancelled.
    if (file.isEmpty()) return;
    // Adds the ending only when it is missing in either case: "run1" becomes "run1.csv", while
    // "RUN1.CSV" stays as it is.
    if (!file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) file += QStringLiteral(".csv");
    const StoreResult written = ExportShownRows(file);
    if (!written.Ok) ShowProblem(this, tr("导出数据"), UiText(written.Message));
}

QImage THistoryF::Snapshot() { return RenderWindow(*this); }

}  // namespace gl
