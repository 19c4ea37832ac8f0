/*
 * Shows a plant's present state in five grids on three tabs. Constant tables pair each value with
 * its source in Plant and, for single cells, its decimals, while kTables gives each grid its tab,
 * shape and headers. The constructor builds the pages and grids from kTables, writes the headers
 * once into row 0, and calls Refresh, which the timer then repeats. Refresh picks grids by index,
 * so the order of kTables and the order in Refresh must stay the same. The plant is held by
 * reference and must outlive the window.
 */
#include "ui/live_data_window.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "core/format_value.h"
#include "ui/view_support.h"

namespace gl {

// With decimals above zero FormatValue does the rounding and the text; whole numbers are rounded
// and printed here. A negative decimals value is handled as zero.
QString PatternText(double x, int decimals)
{
    if (decimals > 0) return QString::fromStdString(FormatValue(x, static_cast<unsigned>(decimals)));
    // Rounding first matters because "%.0f" alone usually takes ties to the even digit: 2.5 would
    // print as "2", but std::round makes it 3 and the format then has nothing left to round.
    double r = std::round(x);   // halves away from zero
    // -0.4 rounds to -0.0, which compares equal to 0.0 and is replaced by the positive zero.
    if (r == 0.0) r = 0.0;      // no "-0"
    // The largest double has 309 digits before the point, so with a sign and the terminator 311
    // characters are enough.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", r);
    return QString::fromLatin1(text);
}

namespace {

// One value cell of a table row: the quantity and its decimals.
struct LiveCell {
    double (*Value)(const Plant&);
    int Decimals;
};

// The position in the array is the column in the grid, so these entries must keep the order of
// kHeaders1; kGenerator and kSynchronizer are tied to kHeaders2 and kHeaders3 in the same way.
constexpr LiveCell kGeneratorSet[] = {
    {[](const Plant& p) { return p.GeneratorSpeed; }, 0},
    {[](const Plant& p) { return p.MotorArmatureVoltage; }, 1},
    {[](const Plant& p) { return p.MotorArmatureCurrent; }, 2},
    {[](const Plant& p) { return p.TsRun.PowerAngle; }, 1},
};

// Watts and vars here, where the desk's meters and the records show kW and kvar.
constexpr LiveCell kGenerator[] = {
    {[](const Plant& p) { return p.GeneratorVoltage; }, 1},
    {[](const Plant& p) { return p.StatorCurrent; }, 1},
    {[](const Plant& p) { return p.FieldVoltage; }, 2},
    {[](const Plant& p) { return p.FieldCurrent; }, 2},
    {[](const Plant& p) { return p.GeneratorActivePower; }, 2},
    {[](const Plant& p) { return p.GeneratorReactivePower; }, 2},
    {[](const Plant& p) { return p.PowerFactor; }, 3},
    {[](const Plant& p) { return p.GeneratorFrequency; }, 2},
};

constexpr LiveCell kSynchronizer[] = {
    {[](const Plant& p) { return p.TqRun.UG; }, 1},
    {[](const Plant& p) { return p.TqRun.US; }, 1},
    {[](const Plant& p) { return p.TqRun.UD; }, 1},
    {[](const Plant& p) { return p.TqRun.FG; }, 2},
    {[](const Plant& p) { return p.TqRun.FS; }, 2},
    {[](const Plant& p) { return p.TqRun.FD; }, 2},
    {[](const Plant& p) { return p.TqRun.PhaseAngle; }, 1},
};

// The pointer to member names a field without naming a plant, so the table can be constant and
// Refresh applies it to its own plant.
struct BusRow {
    const char* Label;
    const BUSDATA Plant::*Bus;
};
constexpr BusRow kBuses[] = {
    {QT_TRANSLATE_NOOP("gl::TViewData", "A母线"), &Plant::GenBus},
    {QT_TRANSLATE_NOOP("gl::TViewData", "B母线"), &Plant::SystemBus},
    {QT_TRANSLATE_NOOP("gl::TViewData", "K1母线"), &Plant::MidBus1},
    {QT_TRANSLATE_NOOP("gl::TViewData", "K2母线"), &Plant::MidBus2},
};

struct LineRow {
    const char* Label;
    const LINEDATA Plant::*Line;
};
constexpr LineRow kLines[] = {
    {QT_TRANSLATE_NOOP("gl::TViewData", "L1线路"), &Plant::Line1},
    {QT_TRANSLATE_NOOP("gl::TViewData", "L2线路"), &Plant::Line2},
    {QT_TRANSLATE_NOOP("gl::TViewData", "L3线路"), &Plant::Line3},
    {QT_TRANSLATE_NOOP("gl::TViewData", "L4线路"), &Plant::Line4},
};

// Headers must hold at least Shape.Columns texts: the constructor reads that many and the bare
// pointer carries no length.
struct LiveTable {
    int Tab;
    GridShape Shape;
    const char* const* Headers;
};

const char* const kHeaders1[] = {
    QT_TRANSLATE_NOOP("gl::TViewData", "实际转速"),
    QT_TRANSLATE_NOOP("gl::TViewData", "电枢电压"),
    QT_TRANSLATE_NOOP("gl::TViewData", "电枢电流"),
    QT_TRANSLATE_NOOP("gl::TViewData", "功角"),
};
const char* const kHeaders2[] = {
    QT_TRANSLATE_NOOP("gl::TViewData", "机端电压"),
    QT_TRANSLATE_NOOP("gl::TViewData", "定子电流"),
    QT_TRANSLATE_NOOP("gl::TViewData", "励磁电压"),
    QT_TRANSLATE_NOOP("gl::TViewData", "励磁电流"),
    QT_TRANSLATE_NOOP("gl::TViewData", "有功功率"),
    QT_TRANSLATE_NOOP("gl::TViewData", "无功功率"),
    QT_TRANSLATE_NOOP("gl::TViewData", "功率因素"),
    QT_TRANSLATE_NOOP("gl::TViewData", "频率"),
};
const char* const kHeaders3[] = {
    "UG", "US", "UD", "FG", "FS", "FD",
    QT_TRANSLATE_NOOP("gl::TViewData", "相位差"),
};
// The blank first header stands over the column of row labels that Refresh fills.
const char* const kHeaders4[] = {
    "  ",
    QT_TRANSLATE_NOOP("gl::TViewData", "A相电压"),
    QT_TRANSLATE_NOOP("gl::TViewData", "A相相位"),
    QT_TRANSLATE_NOOP("gl::TViewData", "B相电压"),
    QT_TRANSLATE_NOOP("gl::TViewData", "B相相位"),
    QT_TRANSLATE_NOOP("gl::TViewData", "C相电压"),
    QT_TRANSLATE_NOOP("gl::TViewData", "C相相位"),
};
const char* const kHeaders5[] = {
    "  ",
    QT_TRANSLATE_NOOP("gl::TViewData", "A相电流"),
    QT_TRANSLATE_NOOP("gl::TViewData", "A相相位"),
    QT_TRANSLATE_NOOP("gl::TViewData", "B相电流"),
    QT_TRANSLATE_NOOP("gl::TViewData", "B相相位"),
    QT_TRANSLATE_NOOP("gl::TViewData", "C相电流"),
    QT_TRANSLATE_NOOP("gl::TViewData", "C相相位"),
};

GridShape Shape(int columns, int rows, int width, bool fixedColumn, int fontPixels)
{
    GridShape s;
    s.Columns = columns;
    s.Rows = rows;
    s.ColumnWidth = width;
    s.FixedColumn = fixedColumn;
    s.FontPixels = fontPixels;
    return s;
}

// Rows count the header: 2 is a header and one row of values, 5 is a header and four buses or
// lines. The first number is the tab, so the first three grids share tab 0.
const LiveTable kTables[5] = {
    {0, Shape(4, 2, 120, false, 16), kHeaders1},
    {0, Shape(8, 2, 100, false, 16), kHeaders2},
    {0, Shape(7, 2, 100, false, 16), kHeaders3},
    {1, Shape(7, 5, 120, true, 19), kHeaders4},
    {2, Shape(7, 5, 120, true, 16), kHeaders5},
};

const char* const kTabCaptions[3] = {
    QT_TRANSLATE_NOOP("gl::TViewData", "发电机组"),
    QT_TRANSLATE_NOOP("gl::TViewData", "母线电压"),
    QT_TRANSLATE_NOOP("gl::TViewData", "线路电流"),
};

// N is taken from the array, so the loop cannot run past the cells; the grid needs at least N
// columns. Row 0 holds the headers, hence row 1.
template <std::size_t N>
void WriteRow(StringGrid& grid, const LiveCell (&cells)[N], const Plant& p)
{
    for (std::size_t c = 0; c < N; ++c)
        grid.SetCell(static_cast<int>(c), 1, PatternText(cells[c].Value(p), cells[c].Decimals));
}

}  // namespace

// CustomizeWindowHint drops the default title bar buttons, and only the title and the close button
// are asked for again.
TViewData::TViewData(const Plant& p, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), p_(p)
{
    setWindowTitle(QCoreApplication::translate("gl::TViewData", "查看数据"));
    setFixedSize(kClientWidth, kClientHeight);
    tabs_ = new QTabWidget(this);
    tabs_->setGeometry(0, 0, kClientWidth, kClientHeight);
    QWidget* pages[3];
    QVBoxLayout* layouts[3];
    for (int t = 0; t < 3; ++t) {
        // Made without a parent; addTab hands the page to the tab widget, which then owns it.
        pages[t] = new QWidget;
        layouts[t] = new QVBoxLayout(pages[t]);
        layouts[t]->setContentsMargins(8, 8, 8, 8);
        layouts[t]->setSpacing(12);
        tabs_->addTab(pages[t], QCoreApplication::translate("gl::TViewData", kTabCaptions[t]));
    }
    for (int n = 0; n < 5; ++n) {
        const LiveTable& t = kTables[n];
        auto* grid = new StringGrid(t.Shape, pages[t.Tab]);
        for (int c = 0; c < t.Shape.Columns; ++c) grid->SetCell(c, 0, QCoreApplication::translate("gl::TViewData", t.Headers[c]));
        layouts[t.Tab]->addWidget(grid, 0, Qt::AlignLeft);
        grids_[n] = grid;
    }
    // The stretch takes the spare height below the last grid, so the grids stay together at the
    // top of the page.
    for (QVBoxLayout* l : layouts) l->addStretch(1);

    // Fills the value cells at once; otherwise they would wait for the first timeout, 500 ms
    // later.
    Refresh();
    timer_.setInterval(kRefreshMs);
    connect(&timer_, &QTimer::timeout, this, &TViewData::Refresh);
    timer_.start();
}

void TViewData::Refresh()
{
    WriteRow(*grids_[0], kGeneratorSet, p_);
    WriteRow(*grids_[1], kGenerator, p_);
    WriteRow(*grids_[2], kSynchronizer, p_);
    // Each phase takes two columns after the label, magnitude then angle: phase 1 goes to columns
    // 3 and 4. Table row r is grid row r + 1, below the headers.
    for (int r = 0; r < 4; ++r) {
        const BUSDATA& bus = p_.*kBuses[r].Bus;
        StringGrid& g = *grids_[3];
        g.SetCell(0, r + 1, QCoreApplication::translate("gl::TViewData", kBuses[r].Label));
        for (int ph = 0; ph < 3; ++ph) {
            g.SetCell(1 + 2 * ph, r + 1, PatternText(bus.Phase[ph].Magnitude, 1));
            g.SetCell(2 + 2 * ph, r + 1, PatternText(bus.Phase[ph].Angle, 1));
        }
    }
    for (int r = 0; r < 4; ++r) {
        const LINEDATA& line = p_.*kLines[r].Line;
        StringGrid& g = *grids_[4];
        g.SetCell(0, r + 1, QCoreApplication::translate("gl::TViewData", kLines[r].Label));
        for (int ph = 0; ph < 3; ++ph) {
            g.SetCell(1 + 2 * ph, r + 1, PatternText(line.Current[ph].Magnitude, 2));
            g.SetCell(2 + 2 * ph, r + 1, PatternText(line.Current[ph].Angle, 1));
        }
    }
}

// The default of -1 leaves the tab alone. Another tab has to be made current to be drawn, so the
// one the user had is put back afterwards.
QImage TViewData::Snapshot(int tab)
{
    const int shown = tabs_->currentIndex();
    if (tab >= 0) tabs_->setCurrentIndex(tab);
    QImage image = RenderWindow(*this);
    tabs_->setCurrentIndex(shown);
    return image;
}

}  // namespace gl
