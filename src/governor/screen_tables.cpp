/*
 * Fills the governor's two screen pages with widgets bound to plant fields and works out the speed
 * needle. TsSpeedNeedle supplies the needle's starting state; on a refresh AdvanceNeedle asks
 * NeedleShouldRedraw whether the speed is worth drawing, gets the tip from NeedleTip and stores
 * both. The button table serves the layout here and, through TsButtonRows, the press handling.
 */
#include "governor/screen_tables.h"

#include <cmath>

#include "screen/screen_rules.h"
#include "screen/widget_builders.h"
#include "core/text.h"

namespace gl {

namespace {

// The pivot is both the start of the needle line and the origin in NeedleTip, so the two move
// together.
constexpr double kNeedlePivotX = 522.0;
constexpr double kNeedlePivotY = 292.0;
constexpr double kNeedleLength = 125.0;

const ButtonRow kButtons[kTsButtonCount] = {
    MakeButtonRow(kTsMainPage, GL_TEXT("参数设置"), 195, 646, 45, 153, kTsToParameters, kTsParameterPage),
    MakeButtonRow(kTsMainPage, GL_TEXT("一键启机"), 264, 646, 45, 153, kTsOneKeyStart),
    MakeButtonRow(kTsMainPage, GL_TEXT("增速"), 327, 706, 45, 93, kTsRaise),
    MakeButtonRow(kTsMainPage, GL_TEXT("减速"), 386, 706, 45, 93, kTsLower),
    MakeButtonRow(kTsParameterPage, GL_TEXT("调速实验"), 371, 98, 51, 174, kTsExperiment),
    MakeButtonRow(kTsParameterPage, GL_TEXT("系统设置"), 371, 530, 51, 174, kTsSystemSetup),
    MakeButtonRow(kTsParameterPage, GL_TEXT("参数设置返回"), 0, 699, 39, 100, kTsBackToMain, kTsMainPage),
};

}  // namespace

std::span<const ButtonRow> TsButtonRows() { return kButtons; }

ScreenTables BuildTsTables(Plant& p)
{
    T_TSRUNDATA& d = p.TsRun;
    T_TSPARAM& s = p.TsParam;

    ScreenTables t;
    t.Caption = GL_TEXT("调速装置");
    t.Pages.resize(kTsPageCount);

    GRAPHICGROUP& main = t.Pages[kTsMainPage];
    main.Background = "图形/调速主界面.bmp";
    main.Title = GL_TEXT("调速装置 主界面");
    // The bound integer picks the text: RunMode 1 shows the second item. These fields are display
    // only; the parameter page has clickable ones for RunMode and ControlMode, bound to the same
    // fields.
    main.Choices = {
        MakeChoice(GL_TEXT("运行状态显示"), {GL_TEXT("停止"), GL_TEXT("启动")}, d.Running, 172, 145, 0, false),
        MakeChoice(GL_TEXT("运行方式显示"), {GL_TEXT("开环"), GL_TEXT("闭环")}, s.RunMode, 222, 145, 1, false),
        MakeChoice(GL_TEXT("控制方式显示"), {GL_TEXT("就地"), GL_TEXT("远方")}, s.ControlMode, 273, 145, 2, false),
        MakeChoice(GL_TEXT("告警"), {" ", GL_TEXT("超速告警")}, d.OverspeedAlarm, 324, 145, 3, false),
    };
    main.Values = {
        MakeValue("CS", d.ControlSignal, 3, 393, 94, 0, false),
        MakeValue(GL_TEXT("实际转速"), p.GeneratorSpeed, 0, 324, 419, 1, false),
        MakeValue(GL_TEXT("给定转速"), d.SpeedSetpoint, 0, 373, 419, 2, false),
        MakeValue(GL_TEXT("功角"), d.PowerAngle, 1, 422, 419, 3, false),
    };
    main.HasClock = true;
    main.Date = MakeClockLabel("2019/05/23", 451, 575);
    main.Time = MakeClockLabel("13/56/13", 451, 695);

    GRAPHICGROUP& params = t.Pages[kTsParameterPage];
    params.Background = "图形/调速系统参数界面.bmp";
    params.Title = GL_TEXT("调速系统参数设置");
    params.Choices = {
        MakeChoice(GL_TEXT("运行方式"), {GL_TEXT("开环"), GL_TEXT("闭环")}, s.RunMode, 134, 260, 4, true),
        MakeChoice(GL_TEXT("控制方式"), {GL_TEXT("就地"), GL_TEXT("远方")}, s.ControlMode, 207, 260, 5, true),
    };
    params.Values = {
        MakeValue("KP", s.Kp, 2, 129, 543, 4, true),
        MakeValue("Ti", s.Ti, 2, 171, 543, 5, true),
        MakeValue("Td", s.Td, 2, 213, 543, 6, true),
        MakeValue(GL_TEXT("额定转速"), s.RatedSpeed, 0, 255, 543, 7, true),
        MakeValue(GL_TEXT("功角补偿"), s.AngleCompensation, 2, 294, 543, 8, true),
    };
    PlaceButtons(t, kButtons);
    return t;
}

METERDATA TsSpeedNeedle()
{
    METERDATA m;
    m.Max = 2000.0;
    m.Min = 0.0;
    m.NeedleStartX = kNeedlePivotX;
    m.NeedleStartY = kNeedlePivotY;
    // This start value has to lie at least 1 r/min away from the whole scale, or the first refresh
    // might draw nothing.
    m.LastValue = kNeedleNeverDrawn;
    return m;
}

NeedlePosition NeedleTip(double speed)
{
    // 160 degrees of scale for 2000 r/min, starting 12 degrees above the left horizontal.
    NeedlePosition n;
    // The factor 0.0005 is 1/2000, so the scale end set in TsSpeedNeedle is built in here. 975
    // r/min gives 78 + 12 = 90 degrees, straight up, with the tip at (522, 167).
    n.AngleDegrees = speed * 160.0 * 0.0005 + 12.0;
    const double rad = n.AngleDegrees * kPi / 180.0;
    n.EndX = kNeedlePivotX - kNeedleLength * std::cos(rad);
    n.EndY = kNeedlePivotY - kNeedleLength * std::sin(rad);
    return n;
}

bool NeedleShouldRedraw(const METERDATA& needle, double speed)
{
    // Written so that a speed that is not a number is never drawn either.
    if (!(speed >= needle.Min && speed <= needle.Max)) return false;
    return !(std::fabs(speed - needle.LastValue) < 1.0);
}

// The comparison is with the last speed drawn, not the last one passed in, so slow drift adds up:
// after 1500, 1500.6 is skipped and 1501.2 is drawn.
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
