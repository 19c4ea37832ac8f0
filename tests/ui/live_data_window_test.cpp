/*
 * Checks the window of live plant values at three levels: the number formatting alone, the fixed
 * make-up of its tabs and tables, and the path from a Plant field to the text of a cell. All tests
 * but the formatting one use a fixture with a new Plant and a TViewData bound to it, so a test
 * writes plant fields and then reads cells. The text reaches the cells by a direct Refresh or by
 * the window's own timer, and for the timer a test has to run the event loop. The two cell colours
 * are checked on pixels of a snapshot.
 */
#include "ui/live_data_window.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <memory>

#include "qt_app.h"

namespace gl {
namespace {

// Halves go away from zero, so -2.5 gives "-3" where rounding to even would give "-2". The decimal
// digits decide, not the stored binary value: 2.675 is held as slightly less than that, yet "2.68"
// is expected. A negative value that rounds to zero loses its sign, as -0.4 and -0.04 show.
TEST(LiveDataFormats, PatternsRoundToTheLastDigitShown)
{
    const struct {
        double Value;
        int Decimals;
        const char* Text;
    } cases[] = {
        {1499.4, 0, "1499"},  {1499.6, 0, "1500"},   {1499.5, 0, "1500"},   {-2.5, 0, "-3"},
        {-0.4, 0, "0"},       {-120.0, 1, "-120.0"}, {0.8, 3, "0.800"},     {2.675, 2, "2.68"},
        {-0.04, 1, "0.0"},    {351.55, 1, "351.6"},  {138041.274, 2, "138041.27"},
    };
    for (const auto& c : cases) EXPECT_EQ(PatternText(c.Value, c.Decimals), c.Text) << c.Value << " " << c.Decimals;
}

class LiveDataWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A widget cannot be constructed before the QApplication exists, so this has to come
        // first.
        test::EnsureApplication();
        p_ = std::make_unique<Plant>();
        form_ = std::make_unique<TViewData>(*p_);
    }
    // The form goes on reading the plant for as long as its timer runs. Members are destroyed in
    // reverse order, so declaring the plant first keeps it alive until the form is gone.
    std::unique_ptr<Plant> p_;
    std::unique_ptr<TViewData> form_;
};

TEST_F(LiveDataWindow, FiveTablesOnThreeTabsWithTheirHeaders)
{
    EXPECT_EQ(form_->windowTitle(), "查看数据");
    EXPECT_EQ(form_->size(), QSize(TViewData::kClientWidth, TViewData::kClientHeight));
    ASSERT_EQ(form_->Tabs().count(), 3);
    EXPECT_EQ(form_->Tabs().tabText(0), "发电机组");
    EXPECT_EQ(form_->Tabs().tabText(1), "母线电压");
    EXPECT_EQ(form_->Tabs().tabText(2), "线路电流");
    // Rows includes the header row: 2 is the header and one row of values, 5 is the header and
    // four named buses or lines. FixedColumn marks the tables whose first column holds those
    // names, hence their blank first header.
    const struct {
        int Tab, Columns, Rows, Width, FontPixels;
        bool FixedColumn;
        QStringList Headers;
    } grids[] = {
        {0, 4, 2, 120, 16, false, {"实际转速", "电枢电压", "电枢电流", "功角"}},
        {0, 8, 2, 100, 16, false, {"机端电压", "定子电流", "励磁电压", "励磁电流", "有功功率", "无功功率", "功率因素", "频率"}},
        {0, 7, 2, 100, 16, false, {"UG", "US", "UD", "FG", "FS", "FD", "相位差"}},
        {1, 7, 5, 120, 19, true, {"  ", "A相电压", "A相相位", "B相电压", "B相相位", "C相电压", "C相相位"}},
        {2, 7, 5, 120, 16, true, {"  ", "A相电流", "A相相位", "B相电流", "B相相位", "C相电流", "C相相位"}},
    };
    for (int n = 1; n <= 5; ++n) {
        // Grid counts the tables from 1, the array from 0.
        const auto& g = grids[n - 1];
        StringGrid& grid = form_->Grid(n);
        EXPECT_TRUE(form_->Tabs().widget(g.Tab)->isAncestorOf(&grid)) << n;
        EXPECT_EQ(grid.Shape().Columns, g.Columns);
        EXPECT_EQ(grid.RowCount(), g.Rows);
        EXPECT_EQ(grid.horizontalHeader()->defaultSectionSize(), g.Width);
        EXPECT_EQ(grid.font().pixelSize(), g.FontPixels);
        EXPECT_EQ(grid.font().family(), "华文楷体");
        EXPECT_EQ(grid.Shape().FixedColumn, g.FixedColumn);
        EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        for (int c = 0; c < g.Columns; ++c) EXPECT_EQ(grid.Cell(c, 0), g.Headers[c]) << n << " " << c;
        // The whole table fits its widget: nothing to scroll to.
        EXPECT_EQ(grid.size(), grid.FullSize());
    }
}

TEST_F(LiveDataWindow, EveryCellShowsItsQuantityInItsFormat)
{
    Plant& p = *p_;
    p.GeneratorSpeed = 1499.6;
    p.MotorArmatureVoltage = 193.649;
    p.MotorArmatureCurrent = 3.2349;
    p.TsRun.PowerAngle = -11.25;
    p.GeneratorVoltage = 351.55;
    p.StatorCurrent = 0.4678;
    p.FieldVoltage = 53.144;
    p.FieldCurrent = 1.845;
    p.GeneratorActivePower = 150608.46;
    p.GeneratorReactivePower = -241.812;
    p.PowerFactor = 0.8;
    p.GeneratorFrequency = 49.996;
    p.TqRun.UG = 53.44;
    p.TqRun.US = 53.38;
    p.TqRun.UD = -0.06;
    p.TqRun.FG = 50.01;
    p.TqRun.FS = 49.995;
    p.TqRun.FD = -0.015;
    p.TqRun.PhaseAngle = 359.96;
    // The first two numbers are the ones shown. Index i of a phase fills columns 2i+1 and 2i+2, so
    // Phase[2] of the last bus lands in columns 5 and 6 of row 4.
    p.GenBus.Phase[0] = {203.04, -1.23, 0, 0};
    p.GenBus.Phase[1] = {203.04, 238.77, 0, 0};
    p.MidBus2.Phase[2] = {0.0, -120.0, 0, 0};
    p.Line1.Current[0] = {0.4678, 59.34, 0, 0};
    p.Line4.Current[2] = {12.345, -120.0, 0, 0};
    // Called directly, so the cells can be read at once without waiting for the timer.
    form_->Refresh();
    const struct {
        int Grid, Column, Row;
        const char* Text;
    } cells[] = {
        {1, 0, 1, "1500"},     {1, 1, 1, "193.6"},    {1, 2, 1, "3.23"},     {1, 3, 1, "-11.3"},
        {2, 0, 1, "351.6"},    {2, 1, 1, "0.5"},      {2, 2, 1, "53.14"},    {2, 3, 1, "1.85"},
        {2, 4, 1, "150608.46"}, {2, 5, 1, "-241.81"}, {2, 6, 1, "0.800"},    {2, 7, 1, "50.00"},
        {3, 0, 1, "53.4"},     {3, 1, 1, "53.4"},     {3, 2, 1, "-0.1"},     {3, 3, 1, "50.01"},
        {3, 4, 1, "50.00"},    {3, 5, 1, "-0.02"},    {3, 6, 1, "360.0"},
        {4, 0, 1, "A母线"},    {4, 0, 2, "B母线"},    {4, 0, 3, "K1母线"},   {4, 0, 4, "K2母线"},
        {4, 1, 1, "203.0"},    {4, 2, 1, "-1.2"},     {4, 3, 1, "203.0"},    {4, 4, 1, "238.8"},
        {4, 6, 4, "-120.0"},   {4, 5, 4, "0.0"},
        {5, 0, 1, "L1线路"},   {5, 0, 4, "L4线路"},   {5, 1, 1, "0.47"},     {5, 2, 1, "59.3"},
        {5, 5, 4, "12.35"},    {5, 6, 4, "-120.0"},   {5, 3, 2, "0.00"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(form_->Grid(c.Grid).Cell(c.Column, c.Row), c.Text) << c.Grid << " " << c.Column << " " << c.Row;
    // QTableWidget::item takes the row first, while Cell takes the column first; this is the
    // header of column 4.
    EXPECT_EQ(form_->Grid(2).item(0, 4)->textAlignment(), int(Qt::AlignCenter));
}

// The refresh runs from creation, every 500 ms, shown or not.
TEST_F(LiveDataWindow, RefreshRunsFromCreationWhetherShownOrNot)
{
    EXPECT_TRUE(form_->RefreshTimer().isActive());
    EXPECT_EQ(form_->RefreshTimer().interval(), 500);
    EXPECT_FALSE(form_->isVisible());
    // Neither Refresh nor the event loop has run here since SetUp, so the constructor itself must
    // have filled the cells.
    EXPECT_EQ(form_->Grid(1).Cell(0, 1), "0") << "the plant's values from the start";
    p_->GeneratorSpeed = 750.2;
    // qWaitFor runs the event loop, which the timer needs to fire. The limit is ten intervals, so
    // a slow machine does not fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_->Grid(1).Cell(0, 1) == "750"; }, 5000));

    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->close();
    p_->GeneratorSpeed = 1000.0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_->Grid(1).Cell(0, 1) == "1000"; }, 5000)) << "closing does not stop it";
}

TEST_F(LiveDataWindow, SnapshotOfEachTabLeavesTheShownTab)
{
    form_->Tabs().setCurrentIndex(0);
    const QImage buses = form_->Snapshot(1);
    EXPECT_EQ(buses.size(), form_->size() * buses.devicePixelRatio());
    EXPECT_EQ(form_->Tabs().currentIndex(), 0);
    EXPECT_NE(buses, form_->Snapshot(0));
    // A header cell is drawn sky blue, a value cell money green.
    StringGrid& grid = form_->Grid(1);
    const QImage image = form_->Snapshot();
    // Table 1 has just two rows, so a point near its top falls in the header and one near its
    // bottom in the values. mapTo turns table coordinates into those of the window, which is what
    // the snapshot shows.
    const QPoint header = grid.mapTo(form_.get(), QPoint(grid.width() / 2, 4));
    const QPoint cell = grid.mapTo(form_.get(), QPoint(5, grid.height() - 6));
    EXPECT_EQ(QColor(image.pixel(header)), kSkyBlue);
    EXPECT_EQ(QColor(image.pixel(cell)), kMoneyGreen);
}

}  // namespace
}  // namespace gl
