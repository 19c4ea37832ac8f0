/*
 * Drives the history-data window against a store in a temporary folder and checks what its tables,
 * buttons and problem boxes show. A test appends plant snapshots to the store, calls ReadBack() to
 * bring the rows into the three tables, then compares cells, time headers, scroll positions or the
 * exported file. Appending alone changes nothing on screen, so the stored rows and the shown rows
 * are two separate states, and several tests let them differ on purpose. The last tests record
 * rows the way the desk does and draw the window into an image.
 */
#include "ui/history_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "store/data_records.h"
#include "store/installation.h"
#include "qt_app.h"

namespace gl {
namespace {

// A snapshot whose values tell the records apart: n in the speeds, the
// modes as given.
Plant Snapshot(int n, int governorMode = 1, int excitationMode = 0)
{
    // The values carry more decimals than the tables show, so a cell proves its format: 193.649
    // has to read 193.6 in the table yet stay 193.649 in the export.
    Plant p;
    // The .75 tells cutting from rounding: n = 99 gives 1499.75, which must show as 1499. It also
    // makes 1400 + n the whole number by which a test recognises a row.
    p.GeneratorSpeed = 1400.75 + n;
    p.TsRun.SpeedSetpoint = 1500.5;
    p.TsRun.PowerAngle = 12.345;
    p.TsParam.RunMode = governorMode;
    p.MotorArmatureVoltage = 193.649;
    p.MotorArmatureCurrent = 3.235;
    p.LcParam.RunMode = excitationMode;
    p.GeneratorVoltage = 351.55;
    p.LcRun.VoltageSetpoint = 351.6;
    p.FieldVoltage = 53.14;
    p.FieldCurrent = 1.845;
    p.LcRun.FieldCurrentSetpoint = 1.6449;
    p.StatorCurrent = 0.4678;
    p.ActivePower = 0.1506;
    p.ReactivePower = -0.2418;
    p.LcRun.ControlAngle = 53.87;
    p.PowerFactor = 0.5287;
    p.GeneratorFrequency = 50.004;
    p.LcRun.ControlSignal = 2.905;
    p.TqRun.UG = 53.44;
    p.TqRun.US = 53.38;
    p.TqRun.UD = -0.06;
    p.TqRun.FG = 50.01;
    p.TqRun.FS = 49.995;
    // A double holds 0.015 slightly low, so a plain print with two decimals would give 0.01; the
    // table is expected to show 0.02.
    p.TqRun.FD = 0.015;
    return p;
}

// Gives each test an empty store folder and a window on it that is not yet shown. Tests that
// depend on scrolling or visibility call Show() themselves.
class HistoryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget is made, so this comes ahead of
        // the window.
        test::EnsureApplication();
        ASSERT_TRUE(dir_.isValid());
        form_ = std::make_unique<THistoryF>(dir_.path());
    }
    // Problem boxes are top-level windows of the whole application. One left open would be counted
    // by Problems() in the next test.
    void TearDown() override { CloseProblems(); }

    std::filesystem::path Root() const { return dir_.path().toStdString(); }
    // Writes to the store behind the window's back; the tables show the row after the next
    // ReadBack(). The ASSERT leaves this helper but not the calling test, which runs on with the
    // failure recorded.
    void Append(const Plant& p, const std::string& stamp)
    {
        const DataRecordAppend a = AppendDataRecord(Root(), p, stamp);
        ASSERT_TRUE(a.Ok) << a.Message;
    }
    void Show()
    {
        // A window gets its real layout when it is exposed, and the row positions that RowInView()
        // reads depend on that layout.
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    // The problem boxes shown, their texts.
    static QStringList Problems()
    {
        // Finding the boxes among the top-level widgets works because the window's calls return
        // while a box is still open. The text of a hidden or closed box is left out.
        QStringList texts;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) texts << box->text();
        return texts;
    }
    static void CloseProblems()
    {
        // The loop runs over a list taken beforehand, so closing a box does not disturb it. The
        // events handled afterwards let the closing take effect before the next check.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w)) box->close();
        QApplication::processEvents();
    }
    // Whether data row r (from 1) of a table lies wholly in its view.
    static bool RowInView(StringGrid& g, int r)
    {
        // StringGrid counts the header as row 0 in Cell(), while item() counts data rows from 0,
        // hence r - 1. The rectangle is in viewport coordinates, and a row cut by the edge does
        // not count as in view.
        const QRect cell = g.visualItemRect(g.item(r - 1, 0));
        return cell.isValid() && g.viewport()->rect().contains(cell);
    }

    // Declared before the window, so it is destroyed after it: the folder is still there while the
    // window goes away.
    QTemporaryDir dir_;
    std::unique_ptr<THistoryF> form_;
};

TEST_F(HistoryWindow, LaysOutTheThreeGroupsWithTheirHeadersFontsAndButtons)
{
    EXPECT_EQ(form_->windowTitle(), "历史数据");
    EXPECT_EQ(form_->size(), QSize(THistoryF::kClientWidth, THistoryF::kClientHeight));
    const struct {
        const char* Caption;
        QRect Geometry;
        QStringList Headers;
    } groups[] = {
        {"调速相关数据", QRect(8, 8, 641, 177), {"实际转速", "给定转速", "电枢电压", "电枢电流", "功角", "运行方式"}},
        {"励磁相关数据",
         QRect(8, 192, 1289, 193),
         {"机端电压", "给定机端电压", "励磁电压", "励磁电流", "给定励磁电流", "定子电流", "有功功率", "无功功率",
          "控制角", "功率因素", "频率", "CS", "运行方式"}},
        {"同期相关数据", QRect(652, 8, 641, 177), {"UG", "US", "UD", "FG", "FS", "FD"}},
    };
    // Group() and Grid() count from 1, the array from 0. Table 1 holds the speed values, 2 the
    // excitation values and 3 the synchronising values.
    for (int n = 1; n <= 3; ++n) {
        const auto& g = groups[n - 1];
        EXPECT_EQ(form_->Group(n).title(), g.Caption);
        EXPECT_EQ(form_->Group(n).geometry(), g.Geometry);
        EXPECT_EQ(form_->Group(n).font().family(), "楷体");
        EXPECT_EQ(form_->Group(n).font().pixelSize(), 16);
        StringGrid& grid = form_->Grid(n);
        // Fatal on purpose, since the loop below would otherwise ask for columns that do not
        // exist.
        ASSERT_EQ(grid.columnCount(), g.Headers.size());
        for (int c = 0; c < g.Headers.size(); ++c) EXPECT_EQ(grid.Cell(c, 0), g.Headers[c]) << n << " " << c;
        EXPECT_EQ(grid.font().family(), "华文楷体");
        EXPECT_EQ(grid.font().pixelSize(), 16);
        // RowCount() includes the header row, hence the 1 in front of the blank rows.
        EXPECT_EQ(grid.RowCount(), 1 + THistoryF::kBlankRows);
        EXPECT_EQ(grid.item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    }
    EXPECT_EQ(form_->ReadBackButton().text(), "查看数据");
    EXPECT_EQ(form_->ReadBackButton().geometry(), QRect(416, 398, 121, 33));
    EXPECT_EQ(form_->BlankButton().text(), "清除数据");
    EXPECT_EQ(form_->BlankButton().geometry(), QRect(632, 397, 121, 33));
    EXPECT_EQ(form_->ExportButton().text(), "导出数据");
    EXPECT_FALSE(form_->ExportButton().isEnabled()) << "nothing shown to export";
    // Every widget lies inside the client area.
    for (QWidget* w : form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(form_->rect().contains(w->geometry())) << w->metaObject()->className();
}

TEST_F(HistoryWindow, EveryCellShowsItsColumnInItsFormat)
{
    // One stored row is enough, because each column has its own value and format. Its speed,
    // 1499.75, comes out as 1499.
    Append(Snapshot(99), "2021-04-16 09:05:03.120");
    ASSERT_TRUE(form_->ReadBack());
    const struct {
        int Grid, Column;
        const char* Text;
    } cells[] = {
        {1, 0, "1499"},   {1, 1, "1500"},  {1, 2, "193.6"}, {1, 3, "3.24"},  {1, 4, "12.3"},  {1, 5, "闭环"},
        {2, 0, "351.6"},  {2, 1, "351.6"}, {2, 2, "53.1"},  {2, 3, "1.85"},  {2, 4, "1.64"},  {2, 5, "0.47"},
        {2, 6, "0.15"},   {2, 7, "-0.24"}, {2, 8, "53.9"},  {2, 9, "0.53"},  {2, 10, "50.00"}, {2, 11, "2.91"},
        {2, 12, "恒UG"}, {3, 0, "53.4"},  {3, 1, "53.4"},  {3, 2, "-0.1"},  {3, 3, "50.01"}, {3, 4, "50.00"},
        {3, 5, "0.02"},
    };
    // The expected texts cover whole numbers, one decimal and two decimals. Speeds are cut (1500.5
    // to 1500) while the others are rounded, also away from zero: -0.06 becomes -0.1.
    for (const auto& c : cells) EXPECT_EQ(form_->Grid(c.Grid).Cell(c.Column, 1), c.Text) << c.Grid << " " << c.Column;
    for (int n = 1; n <= 3; ++n) {
        // The time stands in the row header, not in a column. Year and milliseconds are dropped
        // there to save width and can be read in the tooltip.
        const QTableWidgetItem* time = form_->Grid(n).verticalHeaderItem(0);
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->text(), "04-16 09:05:03");
        EXPECT_TRUE(time->toolTip().contains("2021-04-16 09:05:03.120")) << time->toolTip().toStdString();
        EXPECT_EQ(form_->Grid(n).Cell(0, 2), "") << "blank rows below";
    }
}

TEST_F(HistoryWindow, RunModesMapToTheirNamesAndOthersLeaveTheCellBlank)
{
    // The governor has two names: 1 is closed loop and any other number here, even 7 or -1, reads
    // as open loop. Excitation names exist for 0 to 3; 5 and -1 leave the cell empty.
    const struct {
        int Governor;
        const char* GovernorText;
        int Excitation;
        const char* ExcitationText;
    } cases[] = {
        {1, "闭环", 0, "恒UG"}, {0, "开环", 1, "恒IF"}, {7, "开环", 2, "恒a"},
        {-1, "开环", 3, "恒Q"}, {2, "开环", 5, ""},      {1, "闭环", -1, ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) Append(Snapshot(0, cases[i].Governor, cases[i].Excitation), "");
    // A read-back that showed a mode in every row first: the later one
    // refills, so an unnamed mode leaves nothing behind.
    ASSERT_TRUE(form_->ReadBack());
    ASSERT_TRUE(form_->ReadBack());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(form_->Grid(1).Cell(5, row), cases[i].GovernorText) << cases[i].Governor;
        EXPECT_EQ(form_->Grid(2).Cell(12, row), cases[i].ExcitationText) << cases[i].Excitation;
        EXPECT_EQ(form_->Grid(1).verticalHeaderItem(row - 1)->text(), "—") << "recorded without a time";
    }
    // The same mapping asked directly. An excitation mode without a name gives no value at all,
    // which the table turns into a blank cell.
    EXPECT_EQ(GovernorRunModeText(1), "闭环");
    EXPECT_EQ(ExcitationRunModeText(4), std::nullopt);
}

// With more rows stored than the visible part holds, all of them are in the
// tables, the newest in view, and a second read-back refills instead of
// adding to what is shown.
TEST_F(HistoryWindow, ReadBackOf25RowsShowsAllOfThemWithTheNewestInView)
{
    Show();
    // Seconds are padded to two digits, so row 5 is stamped 09:05:05.000 and row 25 is
    // 09:05:25.000.
    for (int n = 1; n <= 25; ++n) Append(Snapshot(n), "2021-04-16 09:05:" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".000");
    ASSERT_TRUE(form_->ReadBack());
    for (int g = 1; g <= 3; ++g) {
        StringGrid& grid = form_->Grid(g);
        // 25 data rows plus the header.
        EXPECT_EQ(grid.RowCount(), 26) << g;
        EXPECT_TRUE(RowInView(grid, 25)) << "table " << g << " shows the newest row";
        // Needed beside the check above: if all 25 rows fitted into the view, the newest would be
        // visible without any scrolling.
        EXPECT_FALSE(RowInView(grid, 1)) << "table " << g << " scrolled";
        EXPECT_EQ(grid.verticalHeaderItem(24)->text(), "04-16 09:05:25");
    }
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(form_->Grid(1).Cell(0, n), QString::number(1400 + n)) << n;
    EXPECT_EQ(form_->ShownRows().size(), 25u);

    // The three tables scroll together.
    form_->Grid(2).verticalScrollBar()->setValue(0);
    // Moving the bar of table 2 must have moved the other two, so one row number means the same
    // record across the tables.
    for (int g = 1; g <= 3; ++g) EXPECT_TRUE(RowInView(form_->Grid(g), 1)) << g;

    Append(Snapshot(26), "");
    ASSERT_TRUE(form_->ReadBack());
    // 26 rows and the header. Adding to the shown rows instead of refilling would give 1 + 25 + 26
    // = 52.
    EXPECT_EQ(form_->Grid(1).RowCount(), 27);
    EXPECT_EQ(form_->Grid(1).Cell(0, 26), "1426");
    // The tables had been scrolled to the top, so the read-back itself has to bring the newest row
    // into view again.
    EXPECT_TRUE(RowInView(form_->Grid(3), 26));
}

TEST_F(HistoryWindow, NewestRowOfAReadBackWhileHiddenIsInViewWhenShown)
{
    for (int n = 1; n <= 25; ++n) Append(Snapshot(n), "");
    // The tables have not been laid out at this point, so the wish to see the last row must
    // outlast the first showing.
    ASSERT_TRUE(form_->ReadBack());
    Show();
    for (int g = 1; g <= 3; ++g) EXPECT_TRUE(RowInView(form_->Grid(g), 25)) << g;
}

TEST_F(HistoryWindow, BlankThenReadBackShowsTheSameRowsAgain)
{
    for (int n = 1; n <= 3; ++n) Append(Snapshot(n), "");
    ASSERT_TRUE(form_->ReadBack());
    EXPECT_TRUE(form_->ExportButton().isEnabled());
    form_->BlankButton().click();
    for (int g = 1; g <= 3; ++g) {
        StringGrid& grid = form_->Grid(g);
        EXPECT_EQ(grid.RowCount(), 1 + THistoryF::kBlankRows);
        // Starts at 1 because row 0 holds the headers, which blanking must leave alone.
        for (int r = 1; r < grid.RowCount(); ++r)
            for (int c = 0; c < grid.columnCount(); ++c) ASSERT_EQ(grid.Cell(c, r), "") << g << " " << c << " " << r;
        EXPECT_NE(grid.Cell(0, 0), "") << "headers stay";
    }
    EXPECT_TRUE(form_->ShownRows().empty());
    EXPECT_FALSE(form_->ExportButton().isEnabled());
    EXPECT_EQ(ReadDataRecords(Root()).Rows.size(), 3u) << "the store is not touched";

    // Goes through the button, so its connection is tested together with the read-back.
    form_->ReadBackButton().click();
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(form_->Grid(1).Cell(0, n), QString::number(1400 + n));
}

TEST_F(HistoryWindow, AStoreThatCannotBeReadIsNamedAndTheTablesStay)
{
    Append(Snapshot(1), "");
    ASSERT_TRUE(form_->ReadBack());
    const std::filesystem::path file = DataRecordPath(Root());
    std::filesystem::remove(file);
    {
        // The junk replaces a store that was just read successfully, so the failure comes from the
        // content and not from a missing file. The inner block closes the file before it is read.
        QFile junk(QString::fromStdString(file.string()));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }
    EXPECT_FALSE(form_->ReadBack());
    const QStringList problems = Problems();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QString::fromStdString(file.string()))) << problems[0].toStdString();
    // The row of the first read-back survives, so the tables may be emptied only once the store
    // has been read.
    EXPECT_EQ(form_->Grid(1).Cell(0, 1), "1401");
}

TEST_F(HistoryWindow, ExportWritesTheShownRows)
{
    for (int n = 1; n <= 2; ++n) Append(Snapshot(n), "t" + std::to_string(n));
    ASSERT_TRUE(form_->ReadBack());
    // The third row is stored but not read back. The export must take the rows on screen, giving a
    // header and two lines.
    Append(Snapshot(3), "not yet shown");
    const QString file = dir_.filePath("shown.csv");
    const StoreResult r = form_->ExportShownRows(file);
    ASSERT_TRUE(r.Ok) << r.Message;
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The export ends its lines with CR LF; the empty piece after the last one is skipped.
    const QStringList lines = QString::fromUtf8(in.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("序号,记录时间,实际转速,给定转速,功角,调速运行方式,电枢电压,电枢电流,励磁运行方式,机端电压,"
                                  "机端给定电压,励磁电压,励磁电流,给定励磁电流,定子电流,有功功率,无功功率,控制角,功率因数,频率,"
                                  "CS,机端侧电压,机端侧频率,系统侧电压,系统侧频率,频差,压差"));
    // The export writes the stored precision, not the text of the cells: 193.649 where the table
    // shows 193.6. The speed is a whole number here too, and the run mode is its number, not its
    // name.
    EXPECT_TRUE(lines[1].startsWith("1,t1,1401,1500,12.345,1,193.649,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("2,t2,1402,")) << lines[2].toStdString();
}

TEST_F(HistoryWindow, DeskRecordAppendsOneRowStampedWithThePlantsClock)
{
    Plant p = Snapshot(5);
    p.ClockNow.Year = 2021;
    p.ClockNow.Month = 4;
    p.ClockNow.Day = 16;
    p.ClockNow.Hour = 9;
    p.ClockNow.Minute = 5;
    p.ClockNow.Second = 3;
    // A single digit shows the padding: 7 milliseconds must be written as .007, otherwise it would
    // read as 700.
    p.ClockNow.Millisecond = 7;
    const DataRecordAppend a = RecordDataFromDesk(form_.get(), p, dir_.path());
    ASSERT_TRUE(a.Ok) << a.Message;
    EXPECT_TRUE(Problems().isEmpty());
    const DataRecordRead read = ReadDataRecords(Root());
    ASSERT_EQ(read.Rows.size(), 1u);
    EXPECT_EQ(read.Rows[0].TimeStamp, "2021-04-16 09:05:03.007");
    EXPECT_EQ(read.Rows[0].GeneratorSpeed, 1405);

    // Before the first display tick the local time stamps it.
    ASSERT_TRUE(RecordDataFromDesk(form_.get(), Snapshot(6), dir_.path()).Ok);
    // Snapshot() leaves the clock unset, so the stamp cannot be predicted. Its length can: 10 for
    // the date, 1 space and 12 for the time make 23.
    EXPECT_EQ(ReadDataRecords(Root()).Rows.at(1).TimeStamp.size(), 23u);
}

TEST_F(HistoryWindow, DeskRecordThatFailsNamesTheFileAndWritesNothing)
{
    const std::filesystem::path file = DataRecordPath(Root());
    // A folder of that name makes the store impossible to open for writing whatever rights the
    // user has.
    std::filesystem::create_directories(file);   // a folder where the store should be
    const DataRecordAppend a = RecordDataFromDesk(form_.get(), Snapshot(1), dir_.path());
    EXPECT_FALSE(a.Ok);
    const QStringList problems = Problems();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith("数据记录失败：")) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains(QString::fromStdString(file.string()))) << problems[0].toStdString();
    // Also shows that no helper file was left inside the folder.
    EXPECT_TRUE(std::filesystem::is_empty(file));
}

TEST_F(HistoryWindow, SnapshotDrawsTheWindowWhetherShownOrNot)
{
    Append(Snapshot(1), "");
    ASSERT_TRUE(form_->ReadBack());
    const QImage hidden = form_->Snapshot();
    EXPECT_FALSE(form_->isVisible());
    // The image is measured in device pixels, so the window size is multiplied by the ratio of the
    // screen.
    EXPECT_EQ(hidden.size(), QSize(THistoryF::kClientWidth, THistoryF::kClientHeight) * hidden.devicePixelRatio());
    // A data cell is drawn money green (the layout is the picture's).
    StringGrid& grid = form_->Grid(1);
    // Asks whether the table would be visible if the window were, which works while the window is
    // hidden.
    ASSERT_TRUE(grid.isVisibleTo(form_.get()));
    // The cell's position is carried from the viewport to the window, because the picture covers
    // the whole window. Three pixels inward avoid the border and the grid line.
    const QPoint inCell = grid.viewport()->mapTo(form_.get(), grid.visualItemRect(grid.item(0, 0)).topLeft() + QPoint(3, 3));
    EXPECT_EQ(QColor(hidden.pixel(inCell)), kMoneyGreen) << inCell.x() << "," << inCell.y();
}

}  // namespace
}  // namespace gl
