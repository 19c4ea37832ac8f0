/*
 * Describes the governor's two screen pages with small local builders and moves the speed needle.
 * BuildTsTables lays out buttons, choices and values, the latter two tied to the plant by pointer.
 * The needle is separate state: TsSpeedNeedle creates it, and AdvanceNeedle updates it when
 * NeedleShouldRedraw agrees, with NeedleTip doing the geometry.
 */
#include "governor/ts_interface.h"

#include <cmath>

namespace gl {

namespace {

constexpr RGB kFieldColour{224, 255, 0};
constexpr RGB kClockColour{0, 252, 0};
const char* const kValueFont = "楷体";
const char* const kChoiceFont = "微软雅黑";
constexpr int kValueFontSize = 22;
constexpr int kChoiceFontSize = 18;
constexpr int kClockFontSize = 16;

constexpr double kNeedlePivotX = 522.0;
constexpr double kNeedlePivotY = 292.0;
constexpr double kNeedleLength = 125.0;

BUTTONDATA Button(const char* text, int top, int left, int height, int width, int id)
{
    BUTTONDATA b;
    b.Text = text;
    b.Top = top;
    b.Left = left;
    b.Height = height;
    b.Width = width;
    b.Id = id;
    return b;
}

// Stores the pointer, so the field must not outlive the plant. The texts have to be in the order
// of the codes stored at bound, starting with the one for 0.
COMBOBOXDATA Choice(const char* caption, std::vector<std::string> items, int* bound, int top, int left,
                    int tag, bool clickable)
{
    COMBOBOXDATA c;
    // Counted before the move on the next line, which takes the texts out of items.
    c.ItemCount = static_cast<int>(items.size());
    c.Items = std::move(items);
    c.FontName = kChoiceFont;
    c.Caption = caption;
    c.Top = top;
    c.Left = left;
    c.Color = kFieldColour;
    c.FontSize = kChoiceFontSize;
    c.Tag = tag;
    c.Clickable = clickable;
    c.Bound = bound;
    return c;
}

VALUEDATA Value(const char* caption, double* bound, int decimals, int top, int left, int tag, bool editable)
{
    VALUEDATA v;
    // A zero in the field's own format: 3 decimals give "0.000", and 0 gives "0" without a point.
    // A negative count would turn into a huge size and make std::string throw.
    v.Text = decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
    v.FontName = kValueFont;
    v.Caption = caption;
    v.Top = top;
    v.Left = left;
    v.Color = kFieldColour;
    v.FontSize = kValueFontSize;
    v.Decimals = decimals;
    v.Tag = tag;
    v.Editable = editable;
    v.Bound = bound;
    return v;
}

DATEDATA ClockLabel(const char* placeholder, int top, int left)
{
    DATEDATA c;
    c.FontName = kValueFont;
    c.Text = placeholder;
    c.Top = top;
    c.Left = left;
    c.Color = kClockColour;
    c.FontSize = kClockFontSize;
    return c;
}

}  // namespace

ScreenTables BuildTsTables(Plant& p)
{
    T_TSRUNDATA& d = p.TsRun;
    T_TSPARAM& s = p.TsParam;

    ScreenTables t;
    t.Caption = "调速装置";
    // Sized before main and params are taken, because a later resize could move the pages and
    // leave both references dangling.
    t.Pages.resize(kTsPageCount);

    GRAPHICGROUP& main = t.Pages[kTsMainPage];
    main.Background = "图形/调速主界面.bmp";
    main.Title = "调速装置 主界面";
    // The last number is the TsButton id: 2 is kTsRaise and 3 is kTsLower.
    main.Buttons = {
        Button("参数设置", 195, 646, 45, 153, 0),
        Button("一键启机", 264, 646, 45, 153, 1),
        Button("增速", 327, 706, 45, 93, 2),
        Button("减速", 386, 706, 45, 93, 3),
    };
    main.Choices = {
        Choice("运行状态显示", {"停止", "启动"}, &d.Running, 172, 145, 0, false),
        Choice("运行方式显示", {"开环", "闭环"}, &s.RunMode, 222, 145, 1, false),
        Choice("控制方式显示", {"就地", "远方"}, &s.ControlMode, 273, 145, 2, false),
        Choice("告警", {" ", "超速告警"}, &d.OverspeedAlarm, 324, 145, 3, false),
    };
    main.Values = {
        Value("CS", &d.ControlSignal, 3, 393, 94, 0, false),
        Value("实际转速", &p.GeneratorSpeed, 0, 324, 419, 1, false),
        Value("给定转速", &d.SpeedSetpoint, 0, 373, 419, 2, false),
        Value("功角", &d.PowerAngle, 1, 422, 419, 3, false),
    };
    main.HasClock = true;
    main.Date = ClockLabel("2019/05/23", 451, 575);
    main.Time = ClockLabel("13/56/13", 451, 695);

    GRAPHICGROUP& params = t.Pages[kTsParameterPage];
    params.Background = "图形/调速系统参数界面.bmp";
    params.Title = "调速系统参数设置";
    params.Buttons = {
        Button("调速实验", 371, 98, 51, 174, 4),
        Button("系统设置", 371, 530, 51, 174, 5),
        Button("参数设置返回", 0, 699, 39, 100, 6),
    };
    // Bound to the same fields as the two mode displays on the main page, so a change made here
    // shows there too.
    params.Choices = {
        Choice("运行方式", {"开环", "闭环"}, &s.RunMode, 134, 260, 4, true),
        Choice("控制方式", {"就地", "远方"}, &s.ControlMode, 207, 260, 5, true),
    };
    params.Values = {
        Value("KP", &s.Kp, 2, 129, 543, 4, true),
        Value("Ti", &s.Ti, 2, 171, 543, 5, true),
        Value("Td", &s.Td, 2, 213, 543, 6, true),
        Value("额定转速", &s.RatedSpeed, 0, 255, 543, 7, true),
        Value("功角补偿", &s.AngleCompensation, 2, 294, 543, 8, true),
    };
    return t;
}

METERDATA TsSpeedNeedle()
{
    METERDATA m;
    m.Max = 2000.0;
    m.Min = 0.0;
    m.NeedleStartX = kNeedlePivotX;
    m.NeedleStartY = kNeedlePivotY;
    // Lies 63535 above the top of the scale, so the first speed within range is drawn.
    m.LastValue = 65535.0;
    return m;
}

NeedlePosition NeedleTip(double speed)
{
    // 160 degrees of scale for 2000 r/min, starting 12 degrees above the left horizontal.
    NeedlePosition n;
    n.AngleDegrees = speed * 160.0 * 0.0005 + 12.0;
    const double rad = n.AngleDegrees * kPi / 180.0;
    // The angle is measured from the left and screen y grows downwards, hence both minus signs.
    // 1500 r/min gives 132 degrees and a tip near (605.6, 199.1).
    n.EndX = kNeedlePivotX - kNeedleLength * std::cos(rad);
    n.EndY = kNeedlePivotY - kNeedleLength * std::sin(rad);
    return n;
}

bool NeedleShouldRedraw(const METERDATA& needle, double speed)
{
    // Written so that a speed that is not a number is never drawn either.
    if (!(speed >= needle.Min && speed <= needle.Max)) return false;
    // After 1500 was drawn, 1500.9 is skipped and 1501 is drawn.
    return !(std::fabs(speed - needle.LastValue) < 1.0);
}

// A speed off the scale changes nothing: at 2100 r/min the needle keeps pointing to the last speed
// drawn.
bool AdvanceNeedle(METERDATA& needle, double speed)
{
    if (!NeedleShouldRedraw(needle, speed)) return false;
    const NeedlePosition tip = NeedleTip(speed);
    needle.LastValue = speed;
    needle.NeedleEndX = tip.EndX;
    needle.NeedleEndY = tip.EndY;
    return true;
}

}  // namespace gl
