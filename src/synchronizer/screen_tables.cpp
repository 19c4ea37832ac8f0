/*
 * Builds the touch screen as plain records and works out the lines of the synchroscope.
 * BuildTqTables fills one group per page from two constant tables and a set of Add helpers, which
 * tie the fields to members of the Plant passed in, so that Plant must outlive the result. The
 * scope part stands apart: MakeSyncScope gives a needle record that the caller keeps,
 * DrawSyncScope compares each new angle with it and updates it, and ScaleScopeLine fits the
 * resulting lines to a canvas.
 */
#include "synchronizer/screen_tables.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "screen/screen_rules.h"
#include "screen/widget_builders.h"
#include "core/text.h"

namespace gl {

namespace {

// The rows that give no target page, kTqReset and kTqClosingTimeCheck, leave the page as it is and
// reach the switch in TqButtonAction. Raising kTqButtonCount without adding a row would leave a
// default-made entry at the end.
const ButtonRow kButtons[kTqButtonCount] = {
    MakeButtonRow(kTqMainPage, GL_TEXT("复归"), 421, 492, 28, 100, kTqReset),
    MakeButtonRow(kTqMainPage, GL_TEXT("功能菜单"), 417, 627, 32, 172, kTqToMenu, kTqMenuPage),
    MakeButtonRow(kTqMenuPage, GL_TEXT("功能菜单返回"), 0, 699, 39, 100, kTqMenuBack, kTqMainPage),
    MakeButtonRow(kTqMenuPage, GL_TEXT("同期参数"), 187, 23, 56, 150, kTqToSyncParameters, kTqSyncParameterPage),
    MakeButtonRow(kTqMenuPage, GL_TEXT("均频均压参数"), 187, 226, 56, 150, kTqToMatching, kTqMatchingPage),
    MakeButtonRow(kTqMenuPage, GL_TEXT("控制参数"), 187, 442, 56, 150, kTqToControl, kTqControlPage),
    MakeButtonRow(kTqMenuPage, GL_TEXT("越限参数"), 187, 636, 56, 150, kTqToLimits, kTqLimitsPage),
    MakeButtonRow(kTqSyncParameterPage, GL_TEXT("同期参数返回"), 0, 699, 39, 100, kTqSyncParametersBack, kTqMenuPage),
    MakeButtonRow(kTqSyncParameterPage, GL_TEXT("合闸时间"), 403, 320, 54, 191, kTqToClosingTime, kTqClosingTimePage),
    MakeButtonRow(kTqMatchingPage, GL_TEXT("均频均压返回"), 0, 699, 39, 100, kTqMatchingBack, kTqMenuPage),
    MakeButtonRow(kTqControlPage, GL_TEXT("控制参数返回"), 0, 699, 39, 100, kTqControlBack, kTqMenuPage),
    MakeButtonRow(kTqLimitsPage, GL_TEXT("越限参数返回"), 0, 699, 39, 100, kTqLimitsBack, kTqMenuPage),
    MakeButtonRow(kTqClosingTimePage, GL_TEXT("合闸时间返回"), 0, 699, 39, 100, kTqClosingTimeBack, kTqSyncParameterPage),
    MakeButtonRow(kTqClosingTimePage, GL_TEXT("合闸时间检测"), 165, 300, 54, 191, kTqClosingTimeCheck),
};

struct PageRow {
    const char* Background;
    const char* Title;
};
// Indexed by TqPage, so the rows must keep the order of that enum.
constexpr PageRow kPages[kTqPageCount] = {
    {"图形/同期主界面.bmp", GL_TEXT("同期主界面")},
    {"图形/同期功能菜单.bmp", GL_TEXT("功能菜单")},
    {"图形/同期参数.bmp", GL_TEXT("同期参数")},
    {"图形/同期均频均压参数.bmp", GL_TEXT("均频均压参数")},
    {"图形/同期控制参数.bmp", GL_TEXT("控制参数")},
    {"图形/同期越限参数.bmp", GL_TEXT("越限参数")},
    {"图形/同期合闸时间检测.bmp", GL_TEXT("合闸时间检测")},
};

// The synchronizer's widgets start out showing their bound values, so a
// refresh touches only what changes after the page is built.
void AddValue(GRAPHICGROUP& g, const char* name, double& bound, int decimals, int top, int left, int tag,
              bool editable)
{
    VALUEDATA v = MakeValue(name, bound, decimals, top, left, tag, editable);
    v.Shown = bound;
    g.Values.push_back(std::move(v));
}

// The bound integer selects the text, so the order of items is fixed by the stored values: a
// WorkMode of 2 shows the third item.
void AddChoice(GRAPHICGROUP& g, const char* name, std::vector<std::string> items, int& bound, int top, int left,
               int tag, bool editable)
{
    COMBOBOXDATA c = MakeChoice(name, std::move(items), bound, top, left, tag, editable);
    c.Shown = bound;
    g.Choices.push_back(std::move(c));
}

void AddPlate(GRAPHICGROUP& g, const char* name, bool& bound, int top, int left, int tag)
{
    IMAGEDATA i = MakePicture(name, kPlateOnPicture, kPlateOffPicture, bound, top, left, 40, tag, true);
    i.Shown = bound;
    g.Images.push_back(std::move(i));
}

void AddMainPageWidgets(GRAPHICGROUP& g, Plant& p)
{
    T_TQRUNDATA& r = p.TqRun;
    T_TQPARAM& s = p.TqParam;
    // Tags run on across the pages, separately for each kind of widget: values take 0 to 5 here
    // and continue at 6 on the next page, while choices start from 0 again.
    AddValue(g, "UG", r.UG, 1, 301, 366, 0, false);
    AddValue(g, "US", r.US, 1, 337, 366, 1, false);
    AddValue(g, "UD", r.UD, 1, 373, 366, 2, false);
    AddValue(g, "FG", r.FG, 2, 305, 628, 3, false);
    AddValue(g, "FS", r.FS, 2, 341, 628, 4, false);
    AddValue(g, "FD", r.FD, 2, 377, 628, 5, false);

    AddChoice(g, GL_TEXT("运行状态显示"), {GL_TEXT("停止"), GL_TEXT("启动")}, r.Running, 86, 169, 0, false);
    // WorkMode, ControlMode and SyncMethod are bound again as editable fields on the control page.
    // Both fields refer to the same integer, so their item lists must agree.
    AddChoice(g, GL_TEXT("工作模式显示"), {GL_TEXT("手动"), GL_TEXT("半自动"), GL_TEXT("自动")}, s.WorkMode, 134, 169, 1, false);
    AddChoice(g, GL_TEXT("控制方式显示"), {GL_TEXT("就地"), GL_TEXT("远方")}, s.ControlMode, 183, 169, 2, false);
    AddChoice(g, GL_TEXT("同期方式显示"), {GL_TEXT("时间"), GL_TEXT("相角")}, s.SyncMethod, 232, 169, 3, false);
    AddChoice(g, GL_TEXT("均频显示"), {GL_TEXT("停"), GL_TEXT("启")}, r.FreqMatching, 281, 169, 4, false);
    AddChoice(g, GL_TEXT("均压显示"), {GL_TEXT("停"), GL_TEXT("启")}, r.VoltMatching, 330, 169, 5, false);
    AddChoice(g, GL_TEXT("断路器位置显示"), {GL_TEXT("分"), GL_TEXT("合")}, r.BreakerClosed, 380, 169, 6, false);

    STRINGDATA alarm;
    alarm.FontName = kValueFontName;
    alarm.Caption = GL_TEXT("告警信息");
    alarm.Top = 434;
    alarm.Left = 2;
    alarm.Color = kLiveTextColour;
    alarm.FontSize = kValueFontSize;
    alarm.Tag = 0;
    // RotateAlarmText rewrites this string in place, so the line holds its address; Shown is a
    // copy of the text at build time.
    alarm.Bound = &r.AlarmText;
    alarm.Shown = r.AlarmText;
    g.Strings.push_back(std::move(alarm));

    g.HasClock = true;
    g.Date = MakeClockLabel("2019/05/23", 456, 595);
    g.Time = MakeClockLabel("13/56/13", 456, 695);
    g.Date.FontSize = g.Time.FontSize = 14;  // smaller than the governor's clock
}

void AddSyncParameterWidgets(GRAPHICGROUP& g, Plant& p)
{
    T_TQPARAM& s = p.TqParam;
    // UpdateMatchingRequests wants the generator at least 0.1 Hz fast, so a setting of 0.3 accepts
    // a lead of 0.1 to 0.3 Hz. Below 0.1 no lead counts as matched, and automatic mode does not
    // close.
    AddValue(g, GL_TEXT("允许频差"), s.AllowedFreqDiff, 2, 155, 460, 6, true);
    AddValue(g, GL_TEXT("允许压差"), s.AllowedVoltageDiff, 1, 201, 460, 7, true);
    // TryClose reads ClosingTime only under the time-lead method and ClosingAngle only otherwise.
    // With an angle of 0 it closes once the phase angle is above 355 degrees.
    AddValue(g, GL_TEXT("合闸时间"), s.ClosingTime, 0, 247, 460, 8, true);
    AddValue(g, GL_TEXT("合闸相角"), s.ClosingAngle, 1, 293, 460, 9, true);
    AddPlate(g, GL_TEXT("手动合闸"), s.ManualClosePlate, 215, 99, 0);
}

void AddMatchingParameterWidgets(GRAPHICGROUP& g, Plant& p)
{
    T_TQPARAM& s = p.TqParam;
    // Periods count tens of ticks, so one step of the single decimal is one tick. A period of 3.0
    // with a factor of 2 gives a width of 3.0 x 10 / (2 + 1) = 10 ticks.
    AddValue(g, GL_TEXT("调速周期"), s.SpeedPulsePeriod, 1, 155, 422, 10, true);
    AddValue(g, GL_TEXT("调压周期"), s.VoltagePulsePeriod, 1, 201, 422, 11, true);
    AddValue(g, GL_TEXT("调速比例因子"), s.SpeedPulseFactor, 0, 247, 422, 12, true);
    AddValue(g, GL_TEXT("调压比例因子"), s.VoltagePulseFactor, 0, 293, 422, 13, true);
}

void AddControlParameterWidgets(GRAPHICGROUP& g, Plant& p)
{
    T_TQPARAM& s = p.TqParam;
    AddValue(g, GL_TEXT("同期复归时间"), s.ResetTime, 0, 310, 432, 14, true);
    AddChoice(g, GL_TEXT("工作模式"), {GL_TEXT("手动"), GL_TEXT("半自动"), GL_TEXT("自动")}, s.WorkMode, 152, 441, 7, true);
    AddChoice(g, GL_TEXT("控制方式"), {GL_TEXT("就地"), GL_TEXT("远方")}, s.ControlMode, 201, 441, 8, true);
    AddChoice(g, GL_TEXT("同期方式"), {GL_TEXT("时间"), GL_TEXT("相角")}, s.SyncMethod, 250, 441, 9, true);
}

void AddLimitParameterWidgets(GRAPHICGROUP& g, Plant& p)
{
    T_TQPARAM& s = p.TqParam;
    // CheckBlocking compares strictly, so a reading equal to its limit does not block. An upper
    // limit set below its lower one blocks at every reading.
    AddValue(g, GL_TEXT("UG过压"), s.UgOverVoltage, 1, 117, 398, 15, true);
    AddValue(g, GL_TEXT("UG低压"), s.UgUnderVoltage, 1, 158, 398, 16, true);
    AddValue(g, GL_TEXT("US过压"), s.UsOverVoltage, 1, 199, 398, 17, true);
    AddValue(g, GL_TEXT("US低压"), s.UsUnderVoltage, 1, 240, 398, 18, true);
    AddValue(g, GL_TEXT("UG超频"), s.UgOverFrequency, 2, 281, 398, 19, true);
    AddValue(g, GL_TEXT("UG低频"), s.UgUnderFrequency, 2, 322, 398, 20, true);
    AddValue(g, GL_TEXT("US超频"), s.UsOverFrequency, 2, 363, 398, 21, true);
    AddValue(g, GL_TEXT("US低频"), s.UsUnderFrequency, 2, 404, 398, 22, true);
    AddPlate(g, GL_TEXT("自动复归"), s.AutoResetPlate, 206, 92, 1);
    AddPlate(g, GL_TEXT("PT断线"), s.PtFailurePlate, 273, 92, 2);
}

void AddClosingTimeWidgets(GRAPHICGROUP& g, Plant& p)
{
    AddValue(g, GL_TEXT("合闸检测时间"), p.TqRun.MeasuredClosingTime, 0, 277, 390, 23, false);
}

}  // namespace

std::span<const ButtonRow> TqButtonRows() { return kButtons; }

int TqButtonPage(int id)
{
    const ButtonRow* row = FindButtonRow(kButtons, id);
    return row ? row->Page : -1;
}

ScreenTables BuildTqTables(Plant& p)
{
    ScreenTables t;
    t.Caption = GL_TEXT("同期装置");
    // The pages must exist before the loop, PlaceButtons and the Add helpers refer to them by
    // index. The menu page gets no Add call, as it carries only buttons.
    t.Pages.resize(kTqPageCount);
    for (std::size_t i = 0; i < kTqPageCount; ++i) {
        t.Pages[i].Background = kPages[i].Background;
        t.Pages[i].Title = kPages[i].Title;
    }
    PlaceButtons(t, kButtons);
    AddMainPageWidgets(t.Pages[kTqMainPage], p);
    AddSyncParameterWidgets(t.Pages[kTqSyncParameterPage], p);
    AddMatchingParameterWidgets(t.Pages[kTqMatchingPage], p);
    AddControlParameterWidgets(t.Pages[kTqControlPage], p);
    AddLimitParameterWidgets(t.Pages[kTqLimitsPage], p);
    AddClosingTimeWidgets(t.Pages[kTqClosingTimePage], p);
    return t;
}

METERDATA MakeSyncScope()
{
    METERDATA m;
    m.Max = 360.0;
    m.Min = 0.0;
    m.NeedleStartX = 664.0;
    m.NeedleStartY = 236.0;
    m.RangePerStep = 16.0;     // kept with the record, not used by the synchroscope
    // DrawSyncScope measures the needle's movement from this value, so it must lie at least one
    // degree outside 0 to 360 for the first needle to be drawn at any angle.
    m.LastValue = kNeedleNeverDrawn;
    return m;
}

namespace {

// Bar of 14 vertical lines two pixels apart, hanging from y = 132.
bool FillBar(ScopeLine (&bar)[kSyncScopeBarLines], int left, double length)
{
    // Written as a negated range test so that a NaN length is refused too. On refusal the lines
    // keep their initial zeros and the caller's shown flag becomes false.
    if (!(0.0 < length && length < 200.0)) return false;
    const int bottom = static_cast<int>(132.0 + length);
    for (int i = 0; i < kSyncScopeBarLines; ++i) bar[i] = ScopeLine{left + 2 * i, 132, left + 2 * i, bottom};
    return true;
}

}  // namespace

SyncScopeDrawing DrawSyncScope(METERDATA& scope, double phaseAngle, double ud, double fd)
{
    SyncScopeDrawing d;
    // 0 degrees of phase difference points straight up; the pointer turns
    // clockwise as the generator runs ahead of the system.
    double a = phaseAngle + 90.0;
    // Brings the turned angle back into the circle: a phase angle of 300 gives 390, then 30, and a
    // tip at (586, 191), up and to the left.
    if (a > 360.0) a -= 360.0;
    if (a < 0.0) a += 360.0;
    // NaN would pass the range and movement tests below, since its comparisons are false, and
    // converting it to int for the tip is undefined.
    if (!std::isfinite(a)) return d;
    if (a < scope.Min || a > scope.Max) return d;
    // Measured from the last drawn needle, not the last call, so slow drift adds up: steps of 0.4
    // degrees redraw on the third. The difference is not wrapped, so going from 359.8 to 0.3 also
    // redraws. The bars wait for the needle; a change in ud or fd alone draws nothing.
    if (std::fabs(a - scope.LastValue) < 1.0) return d;

    d.Redraw = true;
    scope.LastValue = a;
    scope.NeedleStartX = 664.0;
    scope.NeedleStartY = 236.0;
    const double r = a * 3.1415926 / 180.0;
    const int tipX = static_cast<int>(664.0 - 90.0 * std::cos(r));
    const int tipY = static_cast<int>(236.0 - 90.0 * std::sin(r));
    scope.NeedleEndX = tipX;
    scope.NeedleEndY = tipY;
    d.Pointer = ScopeLine{664, 236, tipX, tipY};

    d.VoltageBarShown = FillBar(d.VoltageBar, 410, ud + 100.0);
    // The offset of 100 is the length at zero difference, so the bar shortens for negative values.
    // An fd of 0.5 gives 110 and a bottom at y = 242; at 5 Hz either way the bar is hidden.
    d.FrequencyBarShown = FillBar(d.FrequencyBar, 876, fd * 20.0 + 100.0);
    return d;
}

ScopeLine ScaleScopeLine(const ScopeLine& l, int width, int height)
{
    // The cast comes before the division because 800 / 1000 in integers would be 0. The two
    // factors are independent, so a canvas of another shape stretches the picture.
    const double sx = static_cast<double>(width) / kSyncScopeSpaceWidth;
    const double sy = static_cast<double>(height) / kSyncScopeSpaceHeight;
    auto x = [sx](int v) { return static_cast<int>(v * sx); };
    auto y = [sy](int v) { return static_cast<int>(v * sy); };
    return ScopeLine{x(l.X1), y(l.Y1), x(l.X2), y(l.Y2)};
}

}  // namespace gl
