/*
 * Holds the relay screen's layout and builds its twelve pages for one Plant. Constant tables give
 * the buttons, page heads and value labels, while the Add functions place pictures, value fields
 * and choice fields, each bound to a field of the Plant's relay records. BuildBhTables sizes the
 * pages first, then fills them through TableWriter and finally attaches labels by matching text.
 * The same button table also answers the lookups by id that decide what a press does.
 */
#include "protection/screen_tables.h"

#include <string>
#include <utility>
#include <vector>

#include "screen/screen_rules.h"
#include "screen/widget_builders.h"
#include "core/text.h"

namespace gl {

namespace {

// The numbers in a row are top, left, height and width: 0, 699, 40, 100 is a back button in the
// top right corner, ending at x = 799. Captions are not unique, since 其他定值返回 stands on three
// pages, so a button is identified by its id. A row without a target page, as for 复归, changes no
// page. The row count is tied to kBhButtonCount, and a surplus row does not compile.
const ButtonRow kButtons[kBhButtonCount] = {
    MakeButtonRow(kBhMainPage, GL_TEXT("一次值"), 202, 667, 46, 132, kBhToPrimaryValues, kBhPrimaryValuesPage),
    MakeButtonRow(kBhMainPage, GL_TEXT("复归"), 276, 667, 46, 132, kBhReset),
    MakeButtonRow(kBhMainPage, GL_TEXT("定值"), 395, 677, 84, 122, kBhToSettingsMenu, kBhSettingsMenuPage),
    MakeButtonRow(kBhSettingsMenuPage, GL_TEXT("功能返回"), 0, 699, 40, 100, kBhSettingsMenuBack, kBhMainPage),
    MakeButtonRow(kBhSettingsMenuPage, GL_TEXT("电流保护压板"), 131, 47, 48, 190, kBhToCurrentPlates, kBhCurrentPlatesPage),
    MakeButtonRow(kBhSettingsMenuPage, GL_TEXT("过负荷压板"), 131, 305, 48, 190, kBhToOverloadPlates, kBhOverloadPlatesPage),
    MakeButtonRow(kBhSettingsMenuPage, GL_TEXT("其他护压板"), 131, 563, 48, 190, kBhToOtherPlates, kBhOtherPlatesPage),
    MakeButtonRow(kBhSettingsMenuPage, GL_TEXT("电流保护定值"), 267, 47, 48, 190, kBhToCurrentSetpoints,
                  kBhCurrentSetpointsPage),
    MakeButtonRow(kBhSettingsMenuPage, GL_TEXT("过负荷定值"), 267, 305, 48, 190, kBhToOverloadSetpoints,
                  kBhOverloadSetpointsPage),
    MakeButtonRow(kBhSettingsMenuPage, GL_TEXT("重合定值"), 336, 182, 48, 190, kBhToRecloseSetpoints,
                  kBhRecloseSetpointsPage),
    MakeButtonRow(kBhSettingsMenuPage, GL_TEXT("其他保护定值"), 336, 440, 48, 190, kBhToOtherSetpoints,
                  kBhOtherSetpointsPage),
    // The two report buttons reach past the bottom edge: their area is
    // everything from y = 418 down.
    MakeButtonRow(kBhSettingsMenuPage, GL_TEXT("保护报告"), 417, 0, 461, 160, kBhToProtectionReport,
                  kBhProtectionReportPage),
    MakeButtonRow(kBhSettingsMenuPage, GL_TEXT("SOE报告"), 417, 639, 461, 160, kBhToSoeReport, kBhSoeReportPage),
    MakeButtonRow(kBhCurrentPlatesPage, GL_TEXT("电流压板返回"), 0, 699, 40, 100, kBhCurrentPlatesBack, kBhSettingsMenuPage),
    MakeButtonRow(kBhOverloadPlatesPage, GL_TEXT("过负荷压板返回"), 0, 699, 40, 100, kBhOverloadPlatesBack,
                  kBhSettingsMenuPage),
    MakeButtonRow(kBhOtherPlatesPage, GL_TEXT("其他压板返回"), 0, 699, 40, 100, kBhOtherPlatesBack, kBhSettingsMenuPage),
    MakeButtonRow(kBhCurrentSetpointsPage, GL_TEXT("电流定值返回"), 0, 699, 40, 100, kBhCurrentSetpointsBack,
                  kBhSettingsMenuPage),
    MakeButtonRow(kBhOverloadSetpointsPage, GL_TEXT("过负荷定值返回"), 0, 699, 40, 100, kBhOverloadSetpointsBack,
                  kBhSettingsMenuPage),
    MakeButtonRow(kBhRecloseSetpointsPage, GL_TEXT("重合闸定值返回"), 0, 699, 40, 100, kBhRecloseSetpointsBack,
                  kBhSettingsMenuPage),
    MakeButtonRow(kBhOtherSetpointsPage, GL_TEXT("其他定值返回"), 0, 699, 40, 100, kBhOtherSetpointsBack,
                  kBhSettingsMenuPage),
    MakeButtonRow(kBhPrimaryValuesPage, GL_TEXT("其他定值返回"), 0, 699, 40, 100, kBhPrimaryValuesBack, kBhMainPage),
    MakeButtonRow(kBhProtectionReportPage, GL_TEXT("其他定值返回"), 0, 699, 40, 100, kBhProtectionReportBack,
                  kBhSettingsMenuPage),
    MakeButtonRow(kBhSoeReportPage, GL_TEXT("SOE返回"), 0, 699, 40, 100, kBhSoeReportBack, kBhSettingsMenuPage),
};

// Lamps and plates share this one size, so positions below give only top and left.
constexpr int kPictureSize = 40;

// Both pointers refer to string literals, so they stay valid for the whole run.
struct PageHead {
    const char* Background;
    const char* Title;
};

// The row index is the page number, so the order must follow BhPage: row 9 is 一次值, matching
// kBhPrimaryValuesPage. If a row were left out, the later ones would shift up a page and the last
// entry would hold null pointers.
constexpr PageHead kPageHeads[kBhPageCount] = {
    {"图形/10kV线路保护主界面.bmp", GL_TEXT("主界面")},
    {"图形/10kV线路保护设置.bmp", GL_TEXT("保护设置")},
    {"图形/10kV线路保护电流保护压板.bmp", GL_TEXT("电流保护压板")},
    {"图形/10kV线路保护过负荷压板.bmp", GL_TEXT("过负荷压板")},
    {"图形/10kV线路保护其他保护压板.bmp", GL_TEXT("其他保护压板")},
    {"图形/10kV线路保护电流保护整定值.bmp", GL_TEXT("电流保护整定值")},
    {"图形/10kV线路保护过负荷整定值.bmp", GL_TEXT("过负荷整定值")},
    {"图形/10kV线路保护重合闸整定.bmp", GL_TEXT("重合闸整定")},
    {"图形/10kV线路保护其他保护整定.bmp", GL_TEXT("其他保护整定")},
    {"图形/10kV线路保护一次界面.bmp", GL_TEXT("一次值")},
    {"图形/10kV线路保护保护报告.bmp", GL_TEXT("保护报告")},
    {"图形/10kV线路保护SOE事件报告.bmp", GL_TEXT("SOE事件报告")},
};

// The table writes widgets page by page in the order of creation.
class TableWriter {
public:
    // Keeps a reference, not a copy, so the tables must outlive the writer.
    explicit TableWriter(ScreenTables& t) : t_(t) {}

    // The index is not checked: Pages must already be resized and page must lie between 0 and 11.
    GRAPHICGROUP& At(int page) { return t_.Pages[static_cast<std::size_t>(page)]; }

    // A lamp is bound to a measurement flag and passes false as the final flag, where Plate, bound
    // to a setting, passes true.
    void Lamp(int page, const char* name, bool& bound, int top, int left, int tag)
    {
        At(page).Images.push_back(
            MakePicture(name, kLampOnPicture, kLampOffPicture, bound, top, left, kPictureSize, tag, false));
    }

    void Plate(int page, const char* name, bool& bound, int top, int left, int tag)
    {
        At(page).Images.push_back(
            MakePicture(name, kPlateOnPicture, kPlateOffPicture, bound, top, left, kPictureSize, tag, true));
    }

    // The bound field is taken by reference, so it has to be a member of the Plant and not a
    // temporary or local value.
    void Value(int page, const char* name, double& bound, int decimals, int top, int left, int tag, bool editable)
    {
        At(page).Values.push_back(MakeValue(name, bound, decimals, top, left, tag, editable));
    }

    // The item list is taken by value and moved on, so the braced lists in AddChoices need no
    // further copy here.
    void Choice(int page, const char* name, std::vector<std::string> items, int& bound, int top, int left, int tag)
    {
        At(page).Choices.push_back(MakeChoice(name, std::move(items), bound, top, left, tag, true));
    }

private:
    ScreenTables& t_;
};

// Tags run from 0 to 24 across all pages, lamps first, without a gap or repeat. Values and choices
// number their tags separately from 0, so a tag identifies a widget only together with its kind.
// The page arguments are plain numbers that must agree with BhPage.
void AddPictures(TableWriter& w, Plant& p)
{
    T_BHMEASURE& m = p.BhMeasure;
    T_BHPARAM& s = p.BhParam;
    w.Lamp(0, GL_TEXT("告警灯"), m.AlarmLamp, 71, 5, 0);
    w.Lamp(0, GL_TEXT("故障灯"), m.FaultLamp, 168, 5, 1);
    w.Lamp(0, GL_TEXT("充电灯"), m.ChargeLamp, 266, 5, 2);
    // Plates on the three plate pages share left = 434 and mostly step down by 44: 141, 185, 229.
    // The overload page uses every second row.
    w.Plate(2, GL_TEXT("电流总压板"), s.CurrentMasterPlate, 141, 434, 3);
    w.Plate(2, GL_TEXT("电流I段压板"), s.CurrentStage1Plate, 185, 434, 4);
    w.Plate(2, GL_TEXT("电流II段压板"), s.CurrentStage2Plate, 229, 434, 5);
    w.Plate(2, GL_TEXT("电流III段压板"), s.CurrentStage3Plate, 273, 434, 6);
    w.Plate(2, GL_TEXT("反时限压板"), s.InverseTimePlate, 317, 434, 7);
    w.Plate(2, GL_TEXT("加速段压板"), s.AccelerationPlate, 361, 434, 8);
    w.Plate(3, GL_TEXT("过负荷总压板"), s.OverloadMasterPlate, 141, 434, 9);
    w.Plate(3, GL_TEXT("过负荷告警压板"), s.OverloadAlarmPlate, 229, 434, 10);
    w.Plate(3, GL_TEXT("过负荷跳闸压板"), s.OverloadTripPlate, 317, 434, 11);
    w.Plate(4, GL_TEXT("零序保护压板"), s.ZeroSequencePlate, 141, 434, 12);
    w.Plate(4, GL_TEXT("低电压压板"), s.UnderVoltagePlate, 185, 434, 13);
    w.Plate(4, GL_TEXT("低频减载压板"), s.UnderFrequencyShedPlate, 229, 434, 14);
    w.Plate(4, GL_TEXT("重合闸压板"), s.ReclosePlate, 273, 434, 15);
    w.Plate(4, GL_TEXT("TV断线闭锁压板"), s.TvFailureBlockPlate, 317, 434, 16);
    w.Plate(4, GL_TEXT("TV断线压板"), s.TvFailurePlate, 361, 434, 17);
    w.Plate(4, GL_TEXT("控制故障压板"), s.ControlFailurePlate, 407, 434, 18);
    w.Plate(5, GL_TEXT("电流I段方向"), s.Stage1Directional, 141, 664, 19);
    w.Plate(5, GL_TEXT("电流II段方向"), s.Stage2Directional, 190, 664, 20);
    w.Plate(5, GL_TEXT("电流III段方向"), s.Stage3Directional, 239, 664, 21);
    // The step from 239 to 337 skips one row of 49. That row belongs to the acceleration stage,
    // which has no direction plate and gets a choice field from AddChoices there instead.
    w.Plate(5, GL_TEXT("反时限方向"), s.InverseTimeDirectional, 337, 664, 22);
    w.Plate(7, GL_TEXT("检同期"), s.RecloseSyncCheck, 150, 399, 23);
    w.Plate(7, GL_TEXT("检无压"), s.RecloseDeadCheck, 202, 399, 24);
}

// The name given to each field doubles as the key by which LabelValues finds its label, so a new
// field also needs a row in kValueLabels. Tags cover 0 to 52 once each, but do not follow the
// order of creation: page 5 starts at 22 because page 9 holds 12 to 21.
void AddValues(TableWriter& w, Plant& p)
{
    constexpr bool kEditable = true;
    constexpr bool kShown = false;
    T_BHMEASURE& m = p.BhMeasure;
    T_BHPARAM& s = p.BhParam;
    T_BHREPORT& r = p.BhReport;

    // Each phasor takes one row, magnitude at left = 376 and angle at 509. Voltages and angles
    // show one decimal, currents two.
    w.Value(0, "UAF", m.UA.Magnitude, 1, 137, 376, 0, kShown);
    w.Value(0, "UAX", m.UA.Angle, 1, 137, 509, 1, kShown);
    w.Value(0, "UBF", m.UB.Magnitude, 1, 180, 376, 2, kShown);
    w.Value(0, "UBX", m.UB.Angle, 1, 180, 509, 3, kShown);
    w.Value(0, "UCF", m.UC.Magnitude, 1, 223, 376, 4, kShown);
    w.Value(0, "UCX", m.UC.Angle, 1, 223, 509, 5, kShown);
    w.Value(0, "IAF", m.IA.Magnitude, 2, 266, 376, 6, kShown);
    w.Value(0, "IAX", m.IA.Angle, 1, 266, 509, 7, kShown);
    w.Value(0, "IBF", m.IB.Magnitude, 2, 309, 376, 8, kShown);
    w.Value(0, "IBX", m.IB.Angle, 1, 309, 509, 9, kShown);
    w.Value(0, "ICF", m.IC.Magnitude, 2, 352, 376, 10, kShown);
    w.Value(0, "ICX", m.IC.Angle, 1, 352, 509, 11, kShown);

    // One row per stage, 49 apart, with the current setting at left = 266 and its time at 417. The
    // direction plates of AddPictures sit 4 higher on the same rows, so moving a row means
    // changing both functions.
    w.Value(5, "DLIDZ", s.Stage1Current, 2, 145, 266, 22, kEditable);
    w.Value(5, "DLIYS", s.Stage1Delay, 2, 145, 417, 23, kEditable);
    w.Value(5, "DLIIDZ", s.Stage2Current, 2, 194, 266, 24, kEditable);
    w.Value(5, "DLIIYS", s.Stage2Delay, 2, 194, 417, 25, kEditable);
    w.Value(5, "DLIIIDZ", s.Stage3Current, 2, 243, 266, 26, kEditable);
    w.Value(5, "DLIIIYS", s.Stage3Delay, 2, 243, 417, 27, kEditable);
    w.Value(5, "JSDZ", s.AccelerationCurrent, 2, 292, 266, 28, kEditable);
    w.Value(5, "JSYS", s.AccelerationDelay, 2, 292, 417, 29, kEditable);
    w.Value(5, "FSXD", s.InverseTimeCurrent, 2, 341, 266, 30, kEditable);
    w.Value(5, "FSXYS", s.InverseTimeSetting, 2, 341, 417, 31, kEditable);

    w.Value(6, "GFHGJDZ", s.OverloadAlarmCurrent, 2, 216, 367, 32, kEditable);
    w.Value(6, "BHSZ_GFHGJYS", s.OverloadAlarmDelay, 2, 216, 518, 33, kEditable);
    w.Value(6, "BHSZ_GFHTZDZ", s.OverloadTripCurrent, 2, 265, 367, 34, kEditable);
    w.Value(6, "BHSZ_GFHTZYS", s.OverloadTripDelay, 2, 265, 518, 35, kEditable);

    w.Value(7, "BHSZ_CHZYS", s.RecloseDelay, 2, 269, 381, 36, kEditable);
    w.Value(7, "BHSZ_CHZJD", s.RecloseAngle, 2, 317, 381, 37, kEditable);
    // The dead-line voltage shows one decimal like the other voltage settings, while delays and
    // the angle show two.
    w.Value(7, "BHSZ_CHZWY", s.RecloseDeadVoltage, 1, 362, 381, 38, kEditable);

    w.Value(8, "BHSZ_DDYDZ", s.UnderVoltageSetting, 1, 201, 361, 39, kEditable);
    w.Value(8, "BHSZ_DDYYS", s.UnderVoltageDelay, 2, 201, 512, 40, kEditable);
    w.Value(8, "BHSZ_LXDYDZ", s.ZeroSeqVoltageSetting, 1, 250, 361, 41, kEditable);
    w.Value(8, "BHSZ_LXDYYS", s.ZeroSeqVoltageDelay, 2, 250, 512, 42, kEditable);

    w.Value(9, "YCUAB", m.YCUAB, 2, 137, 334, 12, kShown);
    w.Value(9, "YCUBC", m.YCUBC, 2, 180, 334, 13, kShown);
    w.Value(9, "YCUAC", m.YCUAC, 2, 223, 334, 14, kShown);
    w.Value(9, "YCIA", m.YCIA, 0, 266, 334, 15, kShown);
    w.Value(9, "YCIB", m.YCIB, 0, 309, 334, 16, kShown);
    w.Value(9, "YCIC", m.YCIC, 0, 352, 334, 17, kShown);
    // Tag 20 comes before 18 and 19 because calls go down the left column first, then down the
    // right one.
    w.Value(9, "YCF", m.YCF, 2, 394, 334, 20, kShown);
    w.Value(9, "YCP", m.YCP, 2, 194, 580, 18, kShown);
    w.Value(9, "YCQ", m.YCQ, 2, 237, 580, 19, kShown);
    w.Value(9, "YCCOS", m.YCCOS, 3, 280, 580, 21, kShown);

    // Tags run down the columns while the calls go row by row: the row at 219 holds 43 for the
    // voltage and 48 for the current. Unlike the measurements on pages 0 and 9, these fields are
    // editable.
    w.Value(10, "BHSZ_BGUA", r.UA, 1, 219, 261, 43, kEditable);
    w.Value(10, "BHSZ_BGIA", r.IA, 2, 219, 480, 48, kEditable);
    w.Value(10, "BHSZ_BGUB", r.UB, 1, 268, 261, 44, kEditable);
    w.Value(10, "BHSZ_BGIB", r.IB, 2, 268, 480, 49, kEditable);
    w.Value(10, "BHSZ_BGUC", r.UC, 1, 317, 261, 45, kEditable);
    w.Value(10, "BHSZ_BGIC", r.IC, 2, 317, 480, 50, kEditable);
    w.Value(10, "BHSZ_BGU0", r.U0, 1, 364, 261, 46, kEditable);
    w.Value(10, "BHSZ_BGI0", r.I0, 2, 364, 480, 51, kEditable);
    w.Value(10, "BHSZ_BGU2", r.U2, 1, 411, 261, 47, kEditable);
    w.Value(10, "BHSZ_BGI2", r.I2, 2, 411, 480, 52, kEditable);
}

// The relay's field names are codes; the glass prints a readable name beside
// each value instead.
struct FieldLabel {
    // Must match the name used in AddValues character for character, or the field gets no label
    // from this table.
    const char* Code;
    const char* Label;
};
// Codes are unique but labels repeat: 相角 and 延时 stand beside several fields, and only their
// position on the page tells which stage or phase they belong to.
constexpr FieldLabel kValueLabels[] = {
    {"UAF", "UA"},
    {"UAX", GL_TEXT("相角")},
    {"UBF", "UB"},
    {"UBX", GL_TEXT("相角")},
    {"UCF", "UC"},
    {"UCX", GL_TEXT("相角")},
    {"IAF", "IA"},
    {"IAX", GL_TEXT("相角")},
    {"IBF", "IB"},
    {"IBX", GL_TEXT("相角")},
    {"ICF", "IC"},
    {"ICX", GL_TEXT("相角")},
    {"DLIDZ", GL_TEXT("电流I段定值")},
    {"DLIYS", GL_TEXT("延时")},
    {"DLIIDZ", GL_TEXT("电流II段定值")},
    {"DLIIYS", GL_TEXT("延时")},
    {"DLIIIDZ", GL_TEXT("电流III段定值")},
    {"DLIIIYS", GL_TEXT("延时")},
    {"JSDZ", GL_TEXT("加速段定值")},
    {"JSYS", GL_TEXT("延时")},
    {"FSXD", GL_TEXT("反时限定值")},
    {"FSXYS", GL_TEXT("时间")},
    {"GFHGJDZ", GL_TEXT("过负荷告警定值")},
    {"BHSZ_GFHGJYS", GL_TEXT("延时")},
    {"BHSZ_GFHTZDZ", GL_TEXT("过负荷跳闸定值")},
    {"BHSZ_GFHTZYS", GL_TEXT("延时")},
    {"BHSZ_CHZYS", GL_TEXT("重合闸延时")},
    {"BHSZ_CHZJD", GL_TEXT("重合闸角度")},
    {"BHSZ_CHZWY", GL_TEXT("重合闸无压")},
    {"BHSZ_DDYDZ", GL_TEXT("低电压定值")},
    {"BHSZ_DDYYS", GL_TEXT("延时")},
    {"BHSZ_LXDYDZ", GL_TEXT("零序电压定值")},
    {"BHSZ_LXDYYS", GL_TEXT("延时")},
    {"YCUAB", "Uab"},
    {"YCUBC", "Ubc"},
    {"YCUAC", "Uca"},
    {"YCIA", "Ia"},
    {"YCIB", "Ib"},
    {"YCIC", "Ic"},
    {"YCF", GL_TEXT("频率")},
    {"YCP", "P"},
    {"YCQ", "Q"},
    {"YCCOS", GL_TEXT("功率因数")},
    {"BHSZ_BGUA", "UA"},
    {"BHSZ_BGIA", "IA"},
    {"BHSZ_BGUB", "UB"},
    {"BHSZ_BGIB", "IB"},
    {"BHSZ_BGUC", "UC"},
    {"BHSZ_BGIC", "IC"},
    {"BHSZ_BGU0", "U0"},
    {"BHSZ_BGI0", "I0"},
    {"BHSZ_BGU2", "U2"},
    {"BHSZ_BGI2", "I2"},
};

// Compares every value field with every table row, 53 by 53, which is acceptable because it runs
// only while the tables are built. The inner loop does not stop at a match, so with a duplicated
// code the later row would win. A field without a matching row keeps the label it had.
void LabelValues(ScreenTables& t)
{
    for (GRAPHICGROUP& page : t.Pages)
        for (VALUEDATA& v : page.Values)
            for (const FieldLabel& l : kValueLabels)
                if (v.Caption == l.Code) v.Label = l.Label;
}

void AddChoices(TableWriter& w, Plant& p)
{
    T_BHPARAM& s = p.BhParam;
    w.Choice(1, "CT", {"200A/5A", "300A/5A", "500A/5A", "1000A/5A", "2000A/5A"}, s.CtRatio, 400, 406, 0);
    // Top = 292 puts this choice on the acceleration row of page 5, beside JSDZ and JSYS. The
    // curve choice sits below the inverse-time row at 341.
    w.Choice(5, GL_TEXT("加速段"), {GL_TEXT("前加速"), GL_TEXT("后加速")}, s.AccelerationMode, 292, 557, 1);
    w.Choice(5, GL_TEXT("反时限曲线"), {GL_TEXT("标准反时限"), GL_TEXT("非常反时限"), GL_TEXT("极端反时限")}, s.InverseTimeCurve, 387, 262, 2);
}

}  // namespace

// The span refers to a static table, so callers may keep it without copying the rows.
std::span<const ButtonRow> BhButtonRows() { return kButtons; }

// Returns -1 for an unknown id, which cannot be mistaken for a page because pages start at 0.
int BhButtonPage(int id)
{
    const ButtonRow* row = FindButtonRow(kButtons, id);
    return row ? row->Page : -1;
}

// An unknown id and a button that changes no page give the same result; BhButtonPage tells the two
// apart.
int BhButtonTargetPage(int id)
{
    const ButtonRow* row = FindButtonRow(kButtons, id);
    return row ? row->TargetPage : kNoPageChange;
}

// Everything is bound to fields of p, while t itself is a local handed back by value. The page
// heads do not depend on p; the widgets do, so each Plant needs tables of its own.
ScreenTables BuildBhTables(Plant& p)
{
    ScreenTables t;
    t.Caption = GL_TEXT("保护装置");
    // Must come before any Add call, since TableWriter indexes the pages directly and never
    // creates one.
    t.Pages.resize(kBhPageCount);
    for (std::size_t i = 0; i < kBhPageCount; ++i) {
        t.Pages[i].Background = kPageHeads[i].Background;
        t.Pages[i].Title = kPageHeads[i].Title;
        t.Pages[i].HasClock = false;  // the relay's screen carries no clock labels, main page included
    }
    TableWriter w(t);
    AddPictures(w, p);
    AddValues(w, p);
    // Uses the same rows as the id lookups, so the buttons drawn and the actions found for them
    // cannot drift apart.
    PlaceButtons(t, kButtons);
    AddChoices(w, p);
    // Has to follow AddValues, because it can label only fields that already exist.
    LabelValues(t);
    return t;
}

}  // namespace gl
