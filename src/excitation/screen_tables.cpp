/*
 * Builds the regulator's touch screen as data. Page and button rows are constants; field and plate
 * rows are written inside BuildLcTables because they need addresses within the plant.
 * BuildLcTables makes the pages first, turns each row into a widget on its page, then adds the
 * main page's clock. LcButtonRows and LcButtonPage read the same button table that the layout
 * uses, so a button's place and its lookup agree.
 */
#include "excitation/screen_tables.h"

#include <string>
#include <utility>
#include <vector>

#include "screen/screen_rules.h"
#include "screen/widget_builders.h"
#include "core/text.h"

namespace gl {

namespace {

struct PageRow {
    const char* Background;
    const char* Title;
};

// Rows stand in LcPage order, because BuildLcTables copies row i to page i. An extra row does not
// compile, but a forgotten one does and leaves null pointers in the last entry.
const PageRow kPages[kLcPageCount] = {
    {"图形/励磁主界面.bmp", GL_TEXT("励磁主界面")},
    {"图形/励磁参数设置.bmp", GL_TEXT("参数设置")},
    {"图形/励磁机组参数.bmp", GL_TEXT("机组参数")},
    {"图形/励磁基础运行设置.bmp", GL_TEXT("基础运行设置")},
    {"图形/励磁保护限制功能投退.bmp", GL_TEXT("保护限制功能投退")},
    {"图形/励磁定值设置.bmp", GL_TEXT("定值设置")},
    {"图形/励磁限制定制设置.bmp", GL_TEXT("限制定值设置")},
};

// The four numbers are top, left, height and width. Rows that end with a page lead there, and each
// return button goes one level up: limits to PID, PID to menu, menu to main page. Rows that end
// with the id are commands for the plant.
const ButtonRow kButtons[kLcButtonCount] = {
    MakeButtonRow(kLcMainPage, GL_TEXT("参数设置"), 114, 646, 45, 153, kLcToMenu, kLcMenuPage),
    MakeButtonRow(kLcMainPage, GL_TEXT("一键启励"), 183, 646, 45, 153, kLcOneKeyStart),
    MakeButtonRow(kLcMainPage, GL_TEXT("增磁"), 246, 706, 45, 93, kLcRaise),
    MakeButtonRow(kLcMainPage, GL_TEXT("减磁"), 305, 706, 45, 93, kLcLower),
    MakeButtonRow(kLcMainPage, GL_TEXT("合灭磁"), 401, 559, 30, 93, kLcSuppressionClose),
    MakeButtonRow(kLcMainPage, GL_TEXT("分灭磁"), 401, 701, 30, 93, kLcSuppressionOpen),
    MakeButtonRow(kLcMenuPage, GL_TEXT("基础运行设置"), 131, 156, 55, 191, kLcToBasicRun, kLcBasicRunPage),
    MakeButtonRow(kLcMenuPage, GL_TEXT("机组参数"), 131, 447, 55, 191, kLcToUnitRatings, kLcUnitRatingsPage),
    MakeButtonRow(kLcMenuPage, GL_TEXT("保护限制投退"), 218, 156, 55, 191, kLcToPlates, kLcPlatesPage),
    MakeButtonRow(kLcMenuPage, GL_TEXT("控制限制参数"), 219, 447, 55, 191, kLcToPid, kLcPidPage),
    MakeButtonRow(kLcMenuPage, GL_TEXT("参数设置返回"), 0, 699, 40, 100, kLcMenuBack, kLcMainPage),
    MakeButtonRow(kLcBasicRunPage, GL_TEXT("基础运行设置返回"), 0, 699, 40, 100, kLcBasicRunBack, kLcMenuPage),
    MakeButtonRow(kLcUnitRatingsPage, GL_TEXT("机组参数返回"), 0, 699, 40, 100, kLcUnitRatingsBack, kLcMenuPage),
    MakeButtonRow(kLcPlatesPage, GL_TEXT("保护投退返回"), 0, 699, 40, 100, kLcPlatesBack, kLcMenuPage),
    MakeButtonRow(kLcPidPage, GL_TEXT("定值设置返回"), 0, 699, 40, 100, kLcPidBack, kLcMenuPage),
    MakeButtonRow(kLcPidPage, GL_TEXT("限制定值设置"), 361, 309, 50, 200, kLcToLimits, kLcLimitsPage),
    MakeButtonRow(kLcLimitsPage, GL_TEXT("限制定值返回"), 0, 699, 40, 100, kLcLimitsBack, kLcPidPage),
};

// A field that shows one text out of Items, picked by the integer at Bound.
struct ChoiceRow {
    int Page;
    const char* Caption;
    std::vector<std::string> Items;
    int* Bound;
    int Top, Left;
    int Tag;
    bool Clickable;
};

// A numeric field. Editable separates the settings from measured and computed values, which are
// display only.
struct ValueRow {
    int Page;
    const char* Caption;
    double* Bound;
    int Decimals;
    int Top, Left;
    int Tag;
    bool Editable;
};

// A switch for one boolean setting. It has no page field because every plate goes to
// kLcPlatesPage.
struct PlateRow {
    const char* Caption;
    bool* Bound;
    int Top, Left;
    int Tag;
};

// Plates in a column start 56 or 59 apart, so 40 leaves a gap of at least 16.
constexpr int kPlateSize = 40;

}  // namespace

std::span<const ButtonRow> LcButtonRows() { return kButtons; }

// Reads the page from the button's row: kLcToLimits gives 5. The main page is 0, so an unknown id
// needs the separate value -1.
int LcButtonPage(int id)
{
    const ButtonRow* row = FindButtonRow(kButtons, id);
    return row ? row->Page : -1;
}

ScreenTables BuildLcTables(Plant& p)
{
    T_LCPARAM& s = p.LcParam;
    T_LCRUNDATA& r = p.LcRun;
    // Shared by the main page's display and the basic run page's setting, so both name a mode
    // alike. The position is the stored RunMode: the factory value 0 shows the first text.
    const std::vector<std::string> modes{GL_TEXT("恒UG"), GL_TEXT("恒IF"), GL_TEXT("恒a"), GL_TEXT("恒Q")};
    const std::vector<std::string> openClosed{GL_TEXT("分"), GL_TEXT("合")};

    // Item order must follow the stored codes. Protection code 3 (no-load overvoltage) shows the
    // fourth item, so a new code needs its text at the matching position. Tags run on across
    // pages, from 0 to 9.
    const ChoiceRow choices[] = {
        {0, GL_TEXT("运行状态显示"), {GL_TEXT("停止"), GL_TEXT("启动")}, &r.Running, 118, 145, 0, false},
        {0, GL_TEXT("运行方式显示"), modes, &s.RunMode, 168, 145, 1, false},
        {0, GL_TEXT("控制方式显示"), {GL_TEXT("就地"), GL_TEXT("远方")}, &s.ControlMode, 220, 145, 2, false},
        {0, GL_TEXT("告警"), {" ", GL_TEXT("低励"), GL_TEXT("过励"), GL_TEXT("强励"), "V/Hz", GL_TEXT("定子I"), GL_TEXT("励磁故障")}, &r.Alarm, 273, 145, 3, false},
        {0, GL_TEXT("保护"), {" ", GL_TEXT("PT断线"), GL_TEXT("低频"), GL_TEXT("空载过压")}, &r.Protection, 311, 145, 4, false},
        {0, GL_TEXT("灭磁开关"), openClosed, &r.FieldSuppression, 425, 199, 5, false},
        {0, GL_TEXT("断路器位置"), openClosed, &r.BreakerClosed, 425, 486, 6, false},
        {3, GL_TEXT("运行方式"), modes, &s.RunMode, 177, 411, 7, true},
        {3, GL_TEXT("控制方式"), {GL_TEXT("就地"), GL_TEXT("远方")}, &s.ControlMode, 247, 411, 8, true},
        {3, GL_TEXT("启励方式"), {GL_TEXT("软启动"), GL_TEXT("硬启动")}, &s.StartMode, 314, 411, 9, true},
    };

    // Captions and decimals of the editable rows match those in excitation/settings.cpp, so change
    // them in both places. Tags are counted separately for each kind of widget, here from 0 to 36
    // over all pages.
    const ValueRow values[] = {
        {0, "UG", &p.GeneratorVoltage, 1, 121, 306, 0, false},
        {0, "Ufd", &p.FieldVoltage, 1, 167, 306, 1, false},
        {0, "Ugr", &r.VoltageSetpoint, 1, 214, 306, 2, false},
        {0, "IG", &p.StatorCurrent, 2, 121, 499, 3, false},
        {0, "Ifd", &p.FieldCurrent, 2, 167, 499, 4, false},
        {0, "Ifr", &r.FieldCurrentSetpoint, 2, 214, 499, 5, false},
        {0, "P", &p.ActivePower, 2, 261, 306, 6, false},
        {0, "Q", &p.ReactivePower, 2, 261, 499, 7, false},
        {0, "ARF", &r.ControlAngle, 1, 308, 306, 8, false},
        {0, "Cos", &p.PowerFactor, 2, 308, 499, 9, false},
        {0, "F", &p.GeneratorFrequency, 2, 351, 306, 10, false},
        {0, "CS", &r.ControlSignal, 3, 351, 499, 11, false},
        {2, GL_TEXT("额定机端电压"), &s.RatedVoltage, 1, 161, 426, 12, true},
        {2, GL_TEXT("额定定子电流"), &s.RatedStatorCurrent, 2, 207, 426, 13, true},
        {2, GL_TEXT("额定励磁电压"), &s.RatedFieldVoltage, 1, 253, 426, 14, true},
        {2, GL_TEXT("额定励磁电流"), &s.RatedFieldCurrent, 2, 299, 426, 15, true},
        {2, GL_TEXT("机组功率因数"), &s.RatedPowerFactor, 2, 343, 426, 16, true},
        {5, GL_TEXT("自动KP"), &s.AutoKp, 2, 191, 280, 17, true},
        {5, GL_TEXT("自动Ti"), &s.AutoTi, 2, 232, 280, 18, true},
        {5, GL_TEXT("自动Td"), &s.AutoTd, 2, 273, 280, 19, true},
        {5, GL_TEXT("手动KP"), &s.ManualKp, 2, 191, 647, 20, true},
        {5, GL_TEXT("手动Ti"), &s.ManualTi, 2, 232, 647, 21, true},
        {5, GL_TEXT("手动Td"), &s.ManualTd, 2, 273, 647, 22, true},
        {6, GL_TEXT("幅赫限制倍率"), &s.VHzRatio, 2, 102, 270, 23, true},
        {6, GL_TEXT("幅赫限制延时"), &s.VHzTime, 2, 140, 270, 24, true},
        {6, GL_TEXT("过励倍率"), &s.OverExcRatio, 2, 102, 638, 25, true},
        {6, GL_TEXT("过励延时"), &s.OverExcTime, 2, 140, 638, 26, true},
        {6, GL_TEXT("定子电流Q1"), &s.StatorLimitQ1, 2, 205, 270, 27, true},
        {6, GL_TEXT("定子电流Q2"), &s.StatorLimitQ2, 2, 244, 270, 28, true},
        {6, GL_TEXT("欠励Q1"), &s.UnderExcQ1, 2, 205, 638, 29, true},
        {6, GL_TEXT("欠励Q2"), &s.UnderExcQ2, 2, 244, 638, 30, true},
        {6, GL_TEXT("强励倍率"), &s.ForcingRatio, 2, 307, 250, 31, true},
        {6, GL_TEXT("强励最大时间"), &s.ForcingMaxTime, 2, 345, 349, 32, true},
        {6, GL_TEXT("冷却时间"), &s.CoolingTime, 2, 385, 302, 33, true},
        {6, GL_TEXT("调差"), &s.Droop, 2, 306, 640, 34, true},
        {6, GL_TEXT("低频"), &s.LowFreqSetting, 2, 344, 640, 35, true},
        {6, GL_TEXT("空载过压定值"), &s.NoLoadOvervoltSetting, 1, 385, 640, 36, true},
    };

    const PlateRow plates[] = {
        {GL_TEXT("按键防粘"), &s.AntiStickPlate, 180, 159, 0},
        {GL_TEXT("PT断线保护"), &s.PtFailurePlate, 236, 159, 1},
        {GL_TEXT("定子电流限制"), &s.StatorLimitPlate, 295, 159, 2},
        {GL_TEXT("幅赫限制"), &s.VHzLimitPlate, 180, 468, 3},
        {GL_TEXT("过励限制"), &s.OverExcLimitPlate, 236, 468, 4},
        {GL_TEXT("欠励限制"), &s.UnderExcLimitPlate, 295, 468, 5},
    };

    ScreenTables t;
    t.Caption = GL_TEXT("励磁装置");
    // The pages have to exist before widgets are added, because the loops below index Pages
    // without a bounds check.
    t.Pages.resize(kLcPageCount);
    for (std::size_t i = 0; i < kLcPageCount; ++i) {
        t.Pages[i].Background = kPages[i].Background;
        t.Pages[i].Title = kPages[i].Title;
    }

    PlaceButtons(t, kButtons);
    // Passing *c.Bound hands over the plant's own field, so the widget stays bound after this
    // local array is gone.
    for (const ChoiceRow& c : choices)
        t.Pages[static_cast<std::size_t>(c.Page)].Choices.push_back(MakeChoice(c.Caption, c.Items, *c.Bound, c.Top, c.Left, c.Tag, c.Clickable));
    for (const ValueRow& v : values)
        t.Pages[static_cast<std::size_t>(v.Page)].Values.push_back(MakeValue(v.Caption, *v.Bound, v.Decimals, v.Top, v.Left, v.Tag, v.Editable));
    for (const PlateRow& pl : plates)
        t.Pages[kLcPlatesPage].Images.push_back(
            MakePicture(pl.Caption, kPlateOnPicture, kPlateOffPicture, *pl.Bound, pl.Top, pl.Left, kPlateSize, pl.Tag, true));

    GRAPHICGROUP& main = t.Pages[0];
    main.HasClock = true;
    main.Date = MakeClockLabel("2019/05/23", 451, 595);
    main.Time = MakeClockLabel("13/56/13", 451, 695);
    // Has to follow both MakeClockLabel lines, since each of them replaces the whole label, font
    // size included.
    main.Date.FontSize = main.Time.FontSize = 14;  // smaller than the other screens' clocks
    return t;
}

}  // namespace gl
