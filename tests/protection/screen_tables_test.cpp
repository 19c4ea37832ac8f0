#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "protection/buttons.h"
#include "protection/screen_tables.h"
#include "core/format_value.h"
#include "protection/pages.h"
#include "protection/settings.h"

using namespace gl;

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

// The screen's hit rule: strict inside the rectangle, first button in table order.
int HitTest(const GRAPHICGROUP& page, int x, int y)
{
    for (const BUTTONDATA& b : page.Buttons)
        if (b.Left < x && x < b.Left + b.Width && b.Top < y && y < b.Top + b.Height) return b.Id;
    return -1;
}

class BhTables : public ::testing::Test {
protected:
    Plant p;
    ScreenTables t = BuildBhTables(p);
};

}  // namespace

TEST_F(BhTables, TwelvePagesWithTheirBackgrounds)
{
    EXPECT_EQ(t.Caption, "保护装置");
    ASSERT_EQ(t.Pages.size(), 12u);
    const char* files[] = {
        "主界面", "设置", "电流保护压板", "过负荷压板", "其他保护压板", "电流保护整定值",
        "过负荷整定值", "重合闸整定", "其他保护整定", "一次界面", "保护报告", "SOE事件报告",
    };
    for (std::size_t i = 0; i < t.Pages.size(); ++i) {
        const GRAPHICGROUP& g = t.Pages[i];
        EXPECT_EQ(g.Background, std::string("图形/10kV线路保护") + files[i] + ".bmp") << i;
        EXPECT_FALSE(g.Title.empty()) << i;
        EXPECT_FALSE(g.HasClock) << i;
        EXPECT_TRUE(g.Strings.empty()) << i;
    }

    struct Counts { std::size_t images, values, buttons, choices; };
    const Counts counts[12] = {
        {3, 12, 3, 0}, {0, 0, 10, 1}, {6, 0, 1, 0}, {3, 0, 1, 0}, {7, 0, 1, 0}, {4, 10, 1, 2},
        {0, 4, 1, 0},  {2, 3, 1, 0},  {0, 4, 1, 0}, {0, 10, 1, 0}, {0, 10, 1, 0}, {0, 0, 1, 0},
    };
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(t.Pages[i].Images.size(), counts[i].images) << "page " << i;
        EXPECT_EQ(t.Pages[i].Values.size(), counts[i].values) << "page " << i;
        EXPECT_EQ(t.Pages[i].Buttons.size(), counts[i].buttons) << "page " << i;
        EXPECT_EQ(t.Pages[i].Choices.size(), counts[i].choices) << "page " << i;
    }
}

// Every row of the screen's tables, page by page in creation order, with
// every field the refresh, the hit test and the editing rely on.
TEST_F(BhTables, EveryRowAsTheScreenHasIt)
{
    struct ButtonRow { int page; const char* text; int top, left, height, width, id; };
    const ButtonRow buttons[] = {
        {0, "一次值", 202, 667, 46, 132, 0},
        {0, "复归", 276, 667, 46, 132, 1},
        {0, "定值", 395, 677, 84, 122, 2},
        {1, "功能返回", 0, 699, 40, 100, 3},
        {1, "电流保护压板", 131, 47, 48, 190, 4},
        {1, "过负荷压板", 131, 305, 48, 190, 5},
        {1, "其他护压板", 131, 563, 48, 190, 6},
        {1, "电流保护定值", 267, 47, 48, 190, 7},
        {1, "过负荷定值", 267, 305, 48, 190, 8},
        {1, "重合定值", 336, 182, 48, 190, 9},
        {1, "其他保护定值", 336, 440, 48, 190, 10},
        {1, "保护报告", 417, 0, 461, 160, 11},
        {1, "SOE报告", 417, 639, 461, 160, 12},
        {2, "电流压板返回", 0, 699, 40, 100, 13},
        {3, "过负荷压板返回", 0, 699, 40, 100, 14},
        {4, "其他压板返回", 0, 699, 40, 100, 15},
        {5, "电流定值返回", 0, 699, 40, 100, 16},
        {6, "过负荷定值返回", 0, 699, 40, 100, 17},
        {7, "重合闸定值返回", 0, 699, 40, 100, 18},
        {8, "其他定值返回", 0, 699, 40, 100, 19},
        {9, "其他定值返回", 0, 699, 40, 100, 20},
        {10, "其他定值返回", 0, 699, 40, 100, 21},
        {11, "SOE返回", 0, 699, 40, 100, 22},
    };
    struct PictureRow { int page; const char* name; bool lamp; const bool* bound; int top, left, tag; };
    const PictureRow pictures[] = {
        {0, "告警灯", true, &p.BhMeasure.AlarmLamp, 71, 5, 0},
        {0, "故障灯", true, &p.BhMeasure.FaultLamp, 168, 5, 1},
        {0, "充电灯", true, &p.BhMeasure.ChargeLamp, 266, 5, 2},
        {2, "电流总压板", false, &p.BhParam.CurrentMasterPlate, 141, 434, 3},
        {2, "电流I段压板", false, &p.BhParam.CurrentStage1Plate, 185, 434, 4},
        {2, "电流II段压板", false, &p.BhParam.CurrentStage2Plate, 229, 434, 5},
        {2, "电流III段压板", false, &p.BhParam.CurrentStage3Plate, 273, 434, 6},
        {2, "反时限压板", false, &p.BhParam.InverseTimePlate, 317, 434, 7},
        {2, "加速段压板", false, &p.BhParam.AccelerationPlate, 361, 434, 8},
        {3, "过负荷总压板", false, &p.BhParam.OverloadMasterPlate, 141, 434, 9},
        {3, "过负荷告警压板", false, &p.BhParam.OverloadAlarmPlate, 229, 434, 10},
        {3, "过负荷跳闸压板", false, &p.BhParam.OverloadTripPlate, 317, 434, 11},
        {4, "零序保护压板", false, &p.BhParam.ZeroSequencePlate, 141, 434, 12},
        {4, "低电压压板", false, &p.BhParam.UnderVoltagePlate, 185, 434, 13},
        {4, "低频减载压板", false, &p.BhParam.UnderFrequencyShedPlate, 229, 434, 14},
        {4, "重合闸压板", false, &p.BhParam.ReclosePlate, 273, 434, 15},
        {4, "TV断线闭锁压板", false, &p.BhParam.TvFailureBlockPlate, 317, 434, 16},
        {4, "TV断线压板", false, &p.BhParam.TvFailurePlate, 361, 434, 17},
        {4, "控制故障压板", false, &p.BhParam.ControlFailurePlate, 407, 434, 18},
        {5, "电流I段方向", false, &p.BhParam.Stage1Directional, 141, 664, 19},
        {5, "电流II段方向", false, &p.BhParam.Stage2Directional, 190, 664, 20},
        {5, "电流III段方向", false, &p.BhParam.Stage3Directional, 239, 664, 21},
        {5, "反时限方向", false, &p.BhParam.InverseTimeDirectional, 337, 664, 22},
        {7, "检同期", false, &p.BhParam.RecloseSyncCheck, 150, 399, 23},
        {7, "检无压", false, &p.BhParam.RecloseDeadCheck, 202, 399, 24},
    };
    struct ValueRow { int page; const char* name; const double* bound; int decimals, top, left, tag; bool editable; };
    const ValueRow values[] = {
        {0, "UAF", &p.BhMeasure.UA.Magnitude, 1, 137, 376, 0, false},
        {0, "UAX", &p.BhMeasure.UA.Angle, 1, 137, 509, 1, false},
        {0, "UBF", &p.BhMeasure.UB.Magnitude, 1, 180, 376, 2, false},
        {0, "UBX", &p.BhMeasure.UB.Angle, 1, 180, 509, 3, false},
        {0, "UCF", &p.BhMeasure.UC.Magnitude, 1, 223, 376, 4, false},
        {0, "UCX", &p.BhMeasure.UC.Angle, 1, 223, 509, 5, false},
        {0, "IAF", &p.BhMeasure.IA.Magnitude, 2, 266, 376, 6, false},
        {0, "IAX", &p.BhMeasure.IA.Angle, 1, 266, 509, 7, false},
        {0, "IBF", &p.BhMeasure.IB.Magnitude, 2, 309, 376, 8, false},
        {0, "IBX", &p.BhMeasure.IB.Angle, 1, 309, 509, 9, false},
        {0, "ICF", &p.BhMeasure.IC.Magnitude, 2, 352, 376, 10, false},
        {0, "ICX", &p.BhMeasure.IC.Angle, 1, 352, 509, 11, false},
        {5, "DLIDZ", &p.BhParam.Stage1Current, 2, 145, 266, 22, true},
        {5, "DLIYS", &p.BhParam.Stage1Delay, 2, 145, 417, 23, true},
        {5, "DLIIDZ", &p.BhParam.Stage2Current, 2, 194, 266, 24, true},
        {5, "DLIIYS", &p.BhParam.Stage2Delay, 2, 194, 417, 25, true},
        {5, "DLIIIDZ", &p.BhParam.Stage3Current, 2, 243, 266, 26, true},
        {5, "DLIIIYS", &p.BhParam.Stage3Delay, 2, 243, 417, 27, true},
        {5, "JSDZ", &p.BhParam.AccelerationCurrent, 2, 292, 266, 28, true},
        {5, "JSYS", &p.BhParam.AccelerationDelay, 2, 292, 417, 29, true},
        {5, "FSXD", &p.BhParam.InverseTimeCurrent, 2, 341, 266, 30, true},
        {5, "FSXYS", &p.BhParam.InverseTimeSetting, 2, 341, 417, 31, true},
        {6, "GFHGJDZ", &p.BhParam.OverloadAlarmCurrent, 2, 216, 367, 32, true},
        {6, "BHSZ_GFHGJYS", &p.BhParam.OverloadAlarmDelay, 2, 216, 518, 33, true},
        {6, "BHSZ_GFHTZDZ", &p.BhParam.OverloadTripCurrent, 2, 265, 367, 34, true},
        {6, "BHSZ_GFHTZYS", &p.BhParam.OverloadTripDelay, 2, 265, 518, 35, true},
        {7, "BHSZ_CHZYS", &p.BhParam.RecloseDelay, 2, 269, 381, 36, true},
        {7, "BHSZ_CHZJD", &p.BhParam.RecloseAngle, 2, 317, 381, 37, true},
        {7, "BHSZ_CHZWY", &p.BhParam.RecloseDeadVoltage, 1, 362, 381, 38, true},
        {8, "BHSZ_DDYDZ", &p.BhParam.UnderVoltageSetting, 1, 201, 361, 39, true},
        {8, "BHSZ_DDYYS", &p.BhParam.UnderVoltageDelay, 2, 201, 512, 40, true},
        {8, "BHSZ_LXDYDZ", &p.BhParam.ZeroSeqVoltageSetting, 1, 250, 361, 41, true},
        {8, "BHSZ_LXDYYS", &p.BhParam.ZeroSeqVoltageDelay, 2, 250, 512, 42, true},
        {9, "YCUAB", &p.BhMeasure.YCUAB, 2, 137, 334, 12, false},
        {9, "YCUBC", &p.BhMeasure.YCUBC, 2, 180, 334, 13, false},
        {9, "YCUAC", &p.BhMeasure.YCUAC, 2, 223, 334, 14, false},
        {9, "YCIA", &p.BhMeasure.YCIA, 0, 266, 334, 15, false},
        {9, "YCIB", &p.BhMeasure.YCIB, 0, 309, 334, 16, false},
        {9, "YCIC", &p.BhMeasure.YCIC, 0, 352, 334, 17, false},
        {9, "YCF", &p.BhMeasure.YCF, 2, 394, 334, 20, false},
        {9, "YCP", &p.BhMeasure.YCP, 2, 194, 580, 18, false},
        {9, "YCQ", &p.BhMeasure.YCQ, 2, 237, 580, 19, false},
        {9, "YCCOS", &p.BhMeasure.YCCOS, 3, 280, 580, 21, false},
        {10, "BHSZ_BGUA", &p.BhReport.UA, 1, 219, 261, 43, true},
        {10, "BHSZ_BGIA", &p.BhReport.IA, 2, 219, 480, 48, true},
        {10, "BHSZ_BGUB", &p.BhReport.UB, 1, 268, 261, 44, true},
        {10, "BHSZ_BGIB", &p.BhReport.IB, 2, 268, 480, 49, true},
        {10, "BHSZ_BGUC", &p.BhReport.UC, 1, 317, 261, 45, true},
        {10, "BHSZ_BGIC", &p.BhReport.IC, 2, 317, 480, 50, true},
        {10, "BHSZ_BGU0", &p.BhReport.U0, 1, 364, 261, 46, true},
        {10, "BHSZ_BGI0", &p.BhReport.I0, 2, 364, 480, 51, true},
        {10, "BHSZ_BGU2", &p.BhReport.U2, 1, 411, 261, 47, true},
        {10, "BHSZ_BGI2", &p.BhReport.I2, 2, 411, 480, 52, true},
    };
    struct ChoiceRow { int page; const char* name; std::vector<std::string> items; const int* bound; int top, left, tag; };
    const ChoiceRow choices[] = {
        {1, "CT", {"200A/5A", "300A/5A", "500A/5A", "1000A/5A", "2000A/5A"}, &p.BhParam.CtRatio, 400, 406, 0},
        {5, "加速段", {"前加速", "后加速"}, &p.BhParam.AccelerationMode, 292, 557, 1},
        {5, "反时限曲线", {"标准反时限", "非常反时限", "极端反时限"}, &p.BhParam.InverseTimeCurve, 387, 262, 2},
    };

    std::size_t next[4][kBhPageCount] = {};
    for (const ButtonRow& r : buttons) {
        const auto& list = t.Pages[r.page].Buttons;
        const std::size_t at = next[0][r.page]++;
        ASSERT_LT(at, list.size()) << r.text;
        const BUTTONDATA& b = list[at];
        EXPECT_EQ(b.Text, r.text);
        EXPECT_EQ(b.Top, r.top) << r.text;
        EXPECT_EQ(b.Left, r.left) << r.text;
        EXPECT_EQ(b.Height, r.height) << r.text;
        EXPECT_EQ(b.Width, r.width) << r.text;
        EXPECT_EQ(b.Id, r.id) << r.text;
        EXPECT_EQ(BhButtonPage(r.id), r.page) << r.text;
    }
    for (const PictureRow& r : pictures) {
        const auto& list = t.Pages[r.page].Images;
        const std::size_t at = next[1][r.page]++;
        ASSERT_LT(at, list.size()) << r.name;
        const IMAGEDATA& i = list[at];
        EXPECT_EQ(i.Caption, r.name);
        EXPECT_EQ(i.Bound, r.bound) << r.name;
        EXPECT_EQ(i.Clickable, !r.lamp) << r.name;
        EXPECT_EQ(i.OnPicture, r.lamp ? "图形/指示灯亮.bmp" : "图形/压板投.bmp") << r.name;
        EXPECT_EQ(i.Top, r.top) << r.name;
        EXPECT_EQ(i.Left, r.left) << r.name;
        EXPECT_EQ(i.Tag, r.tag) << r.name;
    }
    for (const ValueRow& r : values) {
        const auto& list = t.Pages[r.page].Values;
        const std::size_t at = next[2][r.page]++;
        ASSERT_LT(at, list.size()) << r.name;
        const VALUEDATA& v = list[at];
        EXPECT_EQ(v.Caption, r.name);
        EXPECT_EQ(v.Bound, r.bound) << r.name;
        EXPECT_EQ(v.Decimals, r.decimals) << r.name;
        EXPECT_EQ(v.Top, r.top) << r.name;
        EXPECT_EQ(v.Left, r.left) << r.name;
        EXPECT_EQ(v.Tag, r.tag) << r.name;
        EXPECT_EQ(v.Editable, r.editable) << r.name;
    }
    for (const ChoiceRow& r : choices) {
        const auto& list = t.Pages[r.page].Choices;
        const std::size_t at = next[3][r.page]++;
        ASSERT_LT(at, list.size()) << r.name;
        const COMBOBOXDATA& c = list[at];
        EXPECT_EQ(c.Caption, r.name);
        EXPECT_EQ(c.Items, r.items) << r.name;
        EXPECT_EQ(c.Bound, r.bound) << r.name;
        EXPECT_EQ(c.Top, r.top) << r.name;
        EXPECT_EQ(c.Left, r.left) << r.name;
        EXPECT_EQ(c.Tag, r.tag) << r.name;
    }
    // Nothing on any page beyond the rows above.
    for (int n = 0; n < kBhPageCount; ++n) {
        EXPECT_EQ(t.Pages[n].Buttons.size(), next[0][n]) << "page " << n;
        EXPECT_EQ(t.Pages[n].Images.size(), next[1][n]) << "page " << n;
        EXPECT_EQ(t.Pages[n].Values.size(), next[2][n]) << "page " << n;
        EXPECT_EQ(t.Pages[n].Choices.size(), next[3][n]) << "page " << n;
    }
}

TEST_F(BhTables, TagsUniquePerKindAndBindingsSet)
{
    std::set<int> imageTags, valueTags, choiceTags;
    for (const GRAPHICGROUP& g : t.Pages) {
        for (const IMAGEDATA& i : g.Images) {
            EXPECT_TRUE(imageTags.insert(i.Tag).second) << i.Caption;
            EXPECT_NE(i.Bound, nullptr) << i.Caption;
        }
        for (const VALUEDATA& v : g.Values) {
            EXPECT_TRUE(valueTags.insert(v.Tag).second) << v.Caption;
            EXPECT_NE(v.Bound, nullptr) << v.Caption;
        }
        for (const COMBOBOXDATA& c : g.Choices) {
            EXPECT_TRUE(choiceTags.insert(c.Tag).second) << c.Caption;
            EXPECT_NE(c.Bound, nullptr) << c.Caption;
        }
    }
    // Tags run without gaps: 25 pictures, 53 value fields, 3 choice fields.
    EXPECT_EQ(imageTags.size(), 25u);
    EXPECT_EQ(*imageTags.rbegin(), 24);
    EXPECT_EQ(valueTags.size(), 53u);
    EXPECT_EQ(*valueTags.rbegin(), 52);
    EXPECT_EQ(choiceTags.size(), 3u);
    EXPECT_EQ(*choiceTags.rbegin(), 2);
}

TEST_F(BhTables, EverythingSitsOnTheScreen)
{
    for (std::size_t n = 0; n < t.Pages.size(); ++n) {
        const GRAPHICGROUP& g = t.Pages[n];
        for (const IMAGEDATA& i : g.Images) {
            EXPECT_GE(i.Left, 0);
            EXPECT_GE(i.Top, 0);
            EXPECT_LE(i.Left + i.Width, kScreenWidth) << i.Caption;
            EXPECT_LE(i.Top + i.Height, kScreenHeight) << i.Caption;
            EXPECT_EQ(i.Width, 40);
            EXPECT_EQ(i.Height, 40);
        }
        for (const VALUEDATA& v : g.Values) {
            EXPECT_TRUE(v.Left >= 0 && v.Left < kScreenWidth && v.Top >= 0 && v.Top < kScreenHeight) << v.Caption;
        }
        for (const COMBOBOXDATA& c : g.Choices) {
            EXPECT_TRUE(c.Left >= 0 && c.Left < kScreenWidth && c.Top >= 0 && c.Top < kScreenHeight) << c.Caption;
        }
        for (const BUTTONDATA& b : g.Buttons) {
            EXPECT_GE(b.Left, 0) << b.Text;
            EXPECT_GE(b.Top, 0) << b.Text;
            EXPECT_GT(b.Width, 0) << b.Text;
            EXPECT_GT(b.Height, 0) << b.Text;
            EXPECT_LE(b.Left + b.Width, kScreenWidth) << b.Text;
            // Only the two report buttons run past the bottom edge, by design:
            // they catch every click from y = 418 down.
            if (b.Id == 11 || b.Id == 12) {
                EXPECT_EQ(b.Top + b.Height, 417 + 461) << b.Text;
            } else {
                EXPECT_LE(b.Top + b.Height, kScreenHeight) << b.Text;
            }
        }
    }
}

TEST_F(BhTables, ButtonsMatchTheActions)
{
    std::set<int> ids;
    for (std::size_t n = 0; n < t.Pages.size(); ++n) {
        for (const BUTTONDATA& b : t.Pages[n].Buttons) {
            EXPECT_TRUE(ids.insert(b.Id).second) << b.Id;
            EXPECT_TRUE(BhButtonExists(b.Id)) << b.Id;
            EXPECT_FALSE(b.Text.empty());
            // A button never leads to the page it sits on.
            EXPECT_NE(BhButtonTargetPage(b.Id), static_cast<int>(n)) << b.Id;
        }
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kBhButtonCount));
    EXPECT_FALSE(BhButtonExists(kBhButtonCount));
}

TEST_F(BhTables, ClicksHitTheRightButtons)
{
    struct Case { int page, x, y, id; };
    const Case cases[] = {
        {1, 80, 470, 11},    // report button, deep below its nominal face
        {1, 80, 479, 11},    // last row of the screen
        {1, 80, 418, 11},
        {1, 80, 417, -1},    // on the top edge
        {1, 700, 470, 12},
        {1, 160, 470, -1},   // right edge of the report button
        {0, 80, 470, -1},    // the same point elsewhere does nothing
        {5, 80, 470, -1},
        {10, 80, 470, -1},
        {0, 700, 220, 0},
        {0, 667, 220, -1},   // left edge
        {0, 799, 220, -1},   // right edge at 667 + 132
        {0, 700, 300, 1},
        {0, 700, 478, 2},
        {9, 750, 20, 20},
        {11, 750, 20, 22},
        {2, 750, 40, -1},    // bottom edge of a return button
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitTest(t.Pages[c.page], c.x, c.y), c.id) << "page " << c.page << " at " << c.x << "," << c.y;
    }

    // The click at (80, 470) opens the protection report from the settings
    // menu and leaves every other page where it is.
    for (int page = 0; page < kBhPageCount; ++page) {
        Plant q;
        q.BhScreen.Page = page;
        const int hit = HitTest(t.Pages[page], 80, 470);
        if (hit >= 0) BhButtonAction(q, hit);
        EXPECT_EQ(q.BhScreen.Page, page == kBhSettingsMenuPage ? kBhProtectionReportPage : page) << page;
    }
}

TEST_F(BhTables, WidgetStyleAndPictures)
{
    for (const GRAPHICGROUP& g : t.Pages) {
        for (const VALUEDATA& v : g.Values) {
            EXPECT_EQ(v.FontName, "楷体");
            EXPECT_EQ(v.FontSize, 22);
            EXPECT_EQ(v.Color.R, 224);
            EXPECT_EQ(v.Color.G, 255);
            EXPECT_EQ(v.Color.B, 0);
            EXPECT_TRUE(v.Decimals >= 0 && v.Decimals <= 4) << v.Caption;
            EXPECT_EQ(v.Text, FormatValue(0.0, static_cast<unsigned>(v.Decimals))) << v.Caption;
        }
        for (const COMBOBOXDATA& c : g.Choices) {
            EXPECT_EQ(c.FontName, "微软雅黑");
            EXPECT_EQ(c.FontSize, 18);
            EXPECT_EQ(c.Color.R, 224);
            EXPECT_EQ(c.Color.G, 255);
            EXPECT_EQ(c.Color.B, 0);
            EXPECT_TRUE(c.Clickable);
            EXPECT_EQ(c.ItemCount, static_cast<int>(c.Items.size()));
            EXPECT_EQ(c.Cursor, 0);
        }
        for (const IMAGEDATA& i : g.Images) {
            const bool lamp = i.Caption.ends_with("灯");
            EXPECT_EQ(i.Clickable, !lamp) << i.Caption;
            EXPECT_EQ(i.OnPicture, lamp ? "图形/指示灯亮.bmp" : "图形/压板投.bmp") << i.Caption;
            EXPECT_EQ(i.OffPicture, lamp ? "图形/指示灯灭.bmp" : "图形/压板退.bmp") << i.Caption;
        }
    }
}

// Every setting appears exactly once on the screen, under its panel name,
// with the widget kind of its type and its decimals; nothing else of the
// screen is bound into the settings.
TEST_F(BhTables, EverySettingHasOneWidget)
{
    std::map<const void*, int> uses;
    std::map<const void*, std::string> caption;
    std::map<const void*, int> decimals;
    std::map<const void*, char> kind;
    for (const GRAPHICGROUP& g : t.Pages) {
        for (const IMAGEDATA& i : g.Images) { ++uses[i.Bound]; caption[i.Bound] = i.Caption; kind[i.Bound] = 'b'; }
        for (const VALUEDATA& v : g.Values) {
            ++uses[v.Bound]; caption[v.Bound] = v.Caption; decimals[v.Bound] = v.Decimals; kind[v.Bound] = 'd';
            if (v.Editable) {
                const auto* at = static_cast<const void*>(v.Bound);
                const bool inSettings = at >= static_cast<const void*>(&p.BhParam) && at < static_cast<const void*>(&p.BhParam + 1);
                const bool inReport = at >= static_cast<const void*>(&p.BhReport) && at < static_cast<const void*>(&p.BhReport + 1);
                EXPECT_TRUE(inSettings || inReport) << v.Caption << " edits a measured value";
            }
        }
        for (const COMBOBOXDATA& c : g.Choices) { ++uses[c.Bound]; caption[c.Bound] = c.Caption; kind[c.Bound] = 'i'; }
    }

    int bound = 0;
    for (const BhSetting& s : BhSettings()) {
        const void* field = std::visit([&](auto m) -> const void* { return &(p.BhParam.*m); }, s.Member);
        ASSERT_EQ(uses[field], 1) << s.Field;
        ++bound;
        EXPECT_EQ(caption[field], s.PanelName) << s.Field;
        switch (BhSettingKindOf(s)) {
        case BhSettingKind::Bool: EXPECT_EQ(kind[field], 'b') << s.Field; break;
        case BhSettingKind::Int: EXPECT_EQ(kind[field], 'i') << s.Field; break;
        case BhSettingKind::Double:
            EXPECT_EQ(kind[field], 'd') << s.Field;
            EXPECT_EQ(decimals[field], s.Decimals) << s.Field;
            break;
        }
    }
    EXPECT_EQ(bound, 46);
}

TEST_F(BhTables, MeasuredAndReportValuesBoundByName)
{
    std::map<std::string, const VALUEDATA*> byName;
    for (const GRAPHICGROUP& g : t.Pages)
        for (const VALUEDATA& v : g.Values) byName[v.Caption] = &v;

    struct Case { const char* name; const double* field; int decimals; bool editable; };
    const T_BHMEASURE& m = p.BhMeasure;
    const T_BHREPORT& r = p.BhReport;
    const Case cases[] = {
        {"UAF", &m.UA.Magnitude, 1, false}, {"UAX", &m.UA.Angle, 1, false},
        {"UBF", &m.UB.Magnitude, 1, false}, {"UBX", &m.UB.Angle, 1, false},
        {"UCF", &m.UC.Magnitude, 1, false}, {"UCX", &m.UC.Angle, 1, false},
        {"IAF", &m.IA.Magnitude, 2, false}, {"IAX", &m.IA.Angle, 1, false},
        {"IBF", &m.IB.Magnitude, 2, false}, {"IBX", &m.IB.Angle, 1, false},
        {"ICF", &m.IC.Magnitude, 2, false}, {"ICX", &m.IC.Angle, 1, false},
        {"YCUAB", &m.YCUAB, 2, false}, {"YCUBC", &m.YCUBC, 2, false}, {"YCUAC", &m.YCUAC, 2, false},
        {"YCIA", &m.YCIA, 0, false}, {"YCIB", &m.YCIB, 0, false}, {"YCIC", &m.YCIC, 0, false},
        {"YCF", &m.YCF, 2, false}, {"YCP", &m.YCP, 2, false}, {"YCQ", &m.YCQ, 2, false},
        {"YCCOS", &m.YCCOS, 3, false},
        {"BHSZ_BGUA", &r.UA, 1, true}, {"BHSZ_BGUB", &r.UB, 1, true}, {"BHSZ_BGUC", &r.UC, 1, true},
        {"BHSZ_BGIA", &r.IA, 2, true}, {"BHSZ_BGIB", &r.IB, 2, true}, {"BHSZ_BGIC", &r.IC, 2, true},
        {"BHSZ_BGU0", &r.U0, 1, true}, {"BHSZ_BGU2", &r.U2, 1, true},
        {"BHSZ_BGI0", &r.I0, 2, true}, {"BHSZ_BGI2", &r.I2, 2, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(byName.count(c.name)) << c.name;
        const VALUEDATA& v = *byName[c.name];
        EXPECT_EQ(v.Bound, c.field) << c.name;
        EXPECT_EQ(v.Decimals, c.decimals) << c.name;
        EXPECT_EQ(v.Editable, c.editable) << c.name;
    }

    // Lamps show the measurement record and do not react to clicks.
    const IMAGEDATA* lamps = t.Pages[0].Images.data();
    EXPECT_EQ(lamps[0].Bound, &m.AlarmLamp);
    EXPECT_EQ(lamps[1].Bound, &m.FaultLamp);
    EXPECT_EQ(lamps[2].Bound, &m.ChargeLamp);
}

TEST_F(BhTables, EditsThroughTheWidgetsReachTheRecords)
{
    // A plate click flips its setting: "检同期" on the reclosing page.
    IMAGEDATA* syncCheck = nullptr;
    for (IMAGEDATA& i : t.Pages[kBhRecloseSetpointsPage].Images)
        if (i.Caption == "检同期") syncCheck = &i;
    ASSERT_NE(syncCheck, nullptr);
    *syncCheck->Bound = !*syncCheck->Bound;
    EXPECT_TRUE(p.BhParam.RecloseSyncCheck);

    // A report value typed in shows with its one decimal and stays.
    VALUEDATA& ua = t.Pages[kBhProtectionReportPage].Values.front();
    ASSERT_EQ(ua.Caption, "BHSZ_BGUA");
    *ua.Bound = 57.7;
    EXPECT_EQ(FormatValue(p.BhReport.UA, static_cast<unsigned>(ua.Decimals)), "57.7");

    // A choice writes the item index into its setting.
    COMBOBOXDATA& ct = t.Pages[kBhSettingsMenuPage].Choices.front();
    *ct.Bound = 4;
    EXPECT_EQ(p.BhParam.CtRatio, 4);
    EXPECT_EQ(ct.Items[4], "2000A/5A");

    // Tables built again later point at the same live fields.
    ScreenTables again = BuildBhTables(p);
    EXPECT_EQ(again.Pages[kBhRecloseSetpointsPage].Images.front().Bound, &p.BhParam.RecloseSyncCheck);
}

TEST(BhTablesBuild, LeavesThePlantAlone)
{
    Plant p;
    p.BhParam.Stage1Current = 30.0;
    p.BhScreen.Page = 7;
    ScreenTables t = BuildBhTables(p);
    EXPECT_EQ(p.BhParam.Stage1Current, 30.0);
    EXPECT_EQ(p.BhScreen.Page, 7);
    // Rows keep the table's order within a page, which is creation order.
    const auto& report = t.Pages[kBhProtectionReportPage].Values;
    const char* order[] = {"BHSZ_BGUA", "BHSZ_BGIA", "BHSZ_BGUB", "BHSZ_BGIB", "BHSZ_BGUC",
                           "BHSZ_BGIC", "BHSZ_BGU0", "BHSZ_BGI0", "BHSZ_BGU2", "BHSZ_BGI2"};
    for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(report[i].Caption, order[i]);
}

// The relay's field names are codes; what the glass prints must be readable:
// every value carries a label, and settings carry their Chinese names.
TEST_F(BhTables, EveryValuePrintsAReadableLabel)
{
    std::map<std::string, std::string> labelOf;
    for (const GRAPHICGROUP& page : t.Pages)
        for (const VALUEDATA& v : page.Values) {
            EXPECT_FALSE(v.Label.empty()) << v.Caption;
            EXPECT_EQ(v.Label.find('_'), std::string::npos) << v.Caption;
            labelOf[v.Caption] = v.Label;
        }
    EXPECT_EQ(labelOf["DLIDZ"], "电流I段定值");
    EXPECT_EQ(labelOf["BHSZ_CHZYS"], "重合闸延时");
    EXPECT_EQ(labelOf["YCCOS"], "功率因数");
}
