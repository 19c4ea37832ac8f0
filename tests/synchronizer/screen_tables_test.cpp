/*
 * Exercises the synchronizer's screen by calling its functions on a fresh Plant or METERDATA and
 * reading back what they left behind. Button presses and field edits are judged by the page, alarm
 * list or setting that results. The synchroscope tests hand DrawSyncScope a phase angle, a voltage
 * difference and a frequency difference; its METERDATA argument remembers the last needle drawn,
 * so the order of calls on one record matters. The registry test ties names to addresses inside
 * the Plant.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "sim/quantity_names.h"
#include "sim/screen_actions.h"
#include "synchronizer/buttons.h"
#include "synchronizer/screen_tables.h"
#include "synchronizer/control.h"

using namespace gl;

// The page tables are pinned by tests/screen/golden/synchronizer.txt and
// the properties every screen keeps by tests/screen.

// --- button actions ------------------------------------------------------------

TEST(TqActions, PageNavigation)
{
    struct Case {
        int From, Id, To;
    };
    const Case cases[] = {
        {0, 1, 1}, {1, 2, 0}, {1, 3, 2}, {1, 4, 3}, {1, 5, 4}, {1, 6, 5}, {2, 7, 1},
        {2, 8, 6}, {6, 9, 2}, {6, 10, 6}, {3, 11, 1}, {4, 12, 1}, {5, 13, 1}, {0, 0, 0},
        {0, 3, 0},   // a button of another page is bare background here
        {2, 1, 2},
        {0, 14, 0},  // no such button
        {0, -1, 0},
    };
    for (const Case& c : cases) {
        // A new Plant for each row, so a page reached by one press cannot carry over into the
        // next.
        Plant p;
        InitTqScreen(p);
        p.TqScreen.Page = c.From;
        TqButtonAction(p, c.Id);
        EXPECT_EQ(p.TqScreen.Page, c.To) << "id " << c.Id << " on page " << c.From;
        TqReleaseAction(p, c.Id);
        EXPECT_EQ(p.TqScreen.Page, c.To);
    }
    for (int id = 0; id < 14; ++id) EXPECT_TRUE(TqButtonExists(id));
    EXPECT_FALSE(TqButtonExists(14));
    EXPECT_FALSE(TqButtonExists(-1));
}

TEST(TqActions, ResetButtonBlanksTheAlarmsAndKeepsThePage)
{
    Plant p;
    InitTqScreen(p);
    PostAlarm(p, kTqAlarmUgOverVoltage);
    TqButtonAction(p, 0);
    // A blanked entry is one space, not an empty string.
    for (const std::string& s : p.TqInternal.TqAlarmList) EXPECT_EQ(s, " ");
    EXPECT_EQ(p.TqScreen.Page, 0);
}

TEST(TqActions, ButtonsOnlyShowPagesOrResetTheAlarms)
{
    // A press changes the page or, for "复归", the alarm list, and nothing
    // else the registry names.
    for (int id = 0; id < kTqButtonCount; ++id) {
        Plant p;
        InitTqScreen(p);
        PostAlarm(p, kTqAlarmUgOverVoltage);
        // A press counts only on the button's own page, so the plant is put there first; otherwise
        // the loop would pass with presses that do nothing.
        p.TqScreen.Page = TqButtonPage(id);
        QuantityRegistry before = BuildRegistry(p);
        // The registry hands out pointers into p, not copies. The values are therefore turned into
        // text before the press; read through `before` afterwards, they would show the new state
        // and the comparison would miss a change.
        std::map<std::string, std::string> was;
        for (const std::string& n : before.Names()) was[n] = FormatQuantity(*before.Find(n));
        TqButtonAction(p, id);
        QuantityRegistry after = BuildRegistry(p);
        for (const std::string& n : after.Names()) {
            // rfind with start 0 is a prefix test, so it covers each TqAlarmList[i]. The alarm
            // entries are excused for kTqReset alone; with another id they have to stay as they
            // were.
            const bool mayChange = n == "TqScreen.Page" || (id == kTqReset && n.rfind("TqAlarmList", 0) == 0);
            if (!mayChange) {
                EXPECT_EQ(FormatQuantity(*after.Find(n)), was[n]) << n << " after button " << id;
            }
        }
    }
}

// The window keeps the synchroscope's record and starts it afresh when it
// builds the main page: a fresh record draws even the angle drawn last.
TEST(TqSyncScope, AFreshRecordDrawsTheSameAngleAgain)
{
    METERDATA scope = MakeSyncScope();
    ASSERT_TRUE(DrawSyncScope(scope, 10.0, 0.0, 0.0).Redraw);
    ASSERT_FALSE(DrawSyncScope(scope, 10.0, 0.0, 0.0).Redraw);
    scope = MakeSyncScope();
    EXPECT_EQ(scope.LastValue, kNeedleNeverDrawn);
    EXPECT_EQ(scope.Max, 360.0);
    EXPECT_EQ(scope.NeedleStartX, 664.0);
    EXPECT_EQ(scope.NeedleStartY, 236.0);
    EXPECT_TRUE(DrawSyncScope(scope, 10.0, 0.0, 0.0).Redraw) << "same angle, drawn again";
}

TEST(TqFields, AnEditOfTheClosingAngleLandsInTheSettingTheRuleReads)
{
    Plant p;
    // The page is chosen before the field action. Index 9 is the closing angle here and, among the
    // control page's choice fields, the sync method.
    p.TqScreen.Page = kTqSyncParameterPage;
    ASSERT_EQ(EditValueField(p, Device::Synchronizer, 9, 30.0), FieldAction::Done);  // "合闸相角"
    EXPECT_EQ(p.TqParam.ClosingAngle, 30.0);
    ASSERT_EQ(TogglePlate(p, Device::Synchronizer, 0), FieldAction::Done);  // "手动合闸"
    EXPECT_TRUE(p.TqParam.ManualClosePlate);
    p.TqScreen.Page = kTqControlPage;
    ASSERT_EQ(ClickChoiceField(p, Device::Synchronizer, 9), FieldAction::Done);  // "同期方式"
    EXPECT_EQ(p.TqParam.SyncMethod, 1);
}

// --- synchroscope --------------------------------------------------------------

TEST(TqSyncScope, PointerTurnsClockwiseFromStraightUp)
{
    struct Case {
        double Phase;
        int TipX, TipY;
    };
    // The needle is 90 long and pivots at (664, 236), with y growing downward. It is drawn at a =
    // phase + 90, with the tip at X = 664 - 90 cos a, Y = 236 - 90 sin a. Phase 90 gives a = 180,
    // cos a = -1 and the tip (754, 236).
    const Case cases[] = {
        {0.0, 664, 146},     // in phase: straight up
        {90.0, 754, 236},    // a quarter ahead: to the right
        {180.0, 664, 326},   // opposite: down
        {270.0, 574, 236},   // a quarter behind: to the left
        {360.0, 664, 146},
    };
    for (const Case& c : cases) {
        METERDATA m = MakeSyncScope();
        const SyncScopeDrawing d = DrawSyncScope(m, c.Phase, 0.0, 0.0);
        ASSERT_TRUE(d.Redraw) << c.Phase;
        EXPECT_NEAR(d.Pointer.X2, c.TipX, 1) << c.Phase;
        EXPECT_NEAR(d.Pointer.Y2, c.TipY, 1) << c.Phase;
        EXPECT_EQ(d.Pointer.X1, 664);
        EXPECT_EQ(d.Pointer.Y1, 236);
        EXPECT_EQ(m.NeedleEndX, d.Pointer.X2);
        EXPECT_EQ(m.NeedleEndY, d.Pointer.Y2);
    }
    // 45 degrees ahead, computed to the letter and truncated toward zero.
    METERDATA m = MakeSyncScope();
    // At 135 degrees the tip is about (727.64, 172.36), which truncates to (727, 172); rounding
    // would give 728. LastValue keeps the turned angle, not the phase.
    const SyncScopeDrawing d = DrawSyncScope(m, 45.0, 0.0, 0.0);
    const double r = 135.0 * 3.1415926 / 180.0;
    EXPECT_EQ(d.Pointer.X2, static_cast<int>(664.0 - 90.0 * std::cos(r)));
    EXPECT_EQ(d.Pointer.Y2, static_cast<int>(236.0 - 90.0 * std::sin(r)));
    EXPECT_EQ(m.LastValue, 135.0);
}

TEST(TqSyncScope, RedrawsOnlyForADegreeOrMore)
{
    METERDATA m = MakeSyncScope();
    EXPECT_TRUE(DrawSyncScope(m, 100.0, 0.0, 0.0).Redraw);
    // The step is measured from the last angle drawn, not the last one asked for. 100.9 is skipped
    // without being remembered, so 101.0 is a full degree from 100 and draws; from 100.9 it would
    // be only 0.1.
    EXPECT_FALSE(DrawSyncScope(m, 100.9, 0.0, 0.0).Redraw);
    EXPECT_TRUE(DrawSyncScope(m, 101.0, 0.0, 0.0).Redraw);
    EXPECT_FALSE(DrawSyncScope(m, 100.5, 50.0, 3.0).Redraw) << "bars move only with the pointer";
    // A NaN angle must neither draw nor reach LastValue, which stays at 101 + 90 = 191. Once
    // stored, NaN would spoil each later difference.
    EXPECT_FALSE(DrawSyncScope(m, std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0).Redraw);
    EXPECT_EQ(m.LastValue, 191.0);
}

TEST(TqSyncScope, BarsHideOutsideTheirRange)
{
    struct Case {
        double Ud, Fd;
        bool VoltageShown, FrequencyShown;
        int VoltageBottom, FrequencyBottom;
    };
    // Both bars have their zero at y 232. The voltage end moves 1 pixel per unit, the frequency
    // end 20: 232 + 12.7 truncates to 244, and 232 + 20 * 4.99 = 331.8 to 331. The limits are
    // exclusive, so exactly 100 or 5 either way hides the bar; the zeros in those rows are not
    // compared.
    const Case cases[] = {
        {0.0, 0.0, true, true, 232, 232},
        {-100.0, -5.0, false, false, 0, 0},
        {100.0, 5.0, false, false, 0, 0},
        {-99.5, 4.99, true, true, 132, 331},
        {12.7, -0.25, true, true, 244, 227},
    };
    for (const Case& c : cases) {
        // A new record per row is needed: the angle is 0 throughout, and a reused record would not
        // redraw.
        METERDATA m = MakeSyncScope();
        const SyncScopeDrawing d = DrawSyncScope(m, 0.0, c.Ud, c.Fd);
        EXPECT_EQ(d.VoltageBarShown, c.VoltageShown) << c.Ud;
        EXPECT_EQ(d.FrequencyBarShown, c.FrequencyShown) << c.Fd;
        if (c.VoltageShown) {
            EXPECT_EQ(d.VoltageBar[0].X1, 410);
            EXPECT_EQ(d.VoltageBar[13].X1, 436);
            EXPECT_EQ(d.VoltageBar[5].Y1, 132);
            EXPECT_EQ(d.VoltageBar[5].Y2, c.VoltageBottom) << c.Ud;
        }
        if (c.FrequencyShown) {
            EXPECT_EQ(d.FrequencyBar[0].X1, 876);
            EXPECT_EQ(d.FrequencyBar[13].X2, 902);
            EXPECT_EQ(d.FrequencyBar[13].Y2, c.FrequencyBottom) << c.Fd;
        }
    }
}

TEST(TqSyncScope, ClosedBreakerHoldsThePointerStraightUp)
{
    Plant p;
    p.QF1Closed = true;
    p.TqRun.PhaseAngle = 200.0;
    // The 200 degrees must be replaced here because the breaker is closed. Left as it was, it
    // would be drawn at 290 and put the tip near (633, 320).
    UpdateMeasurements(p);
    METERDATA m = MakeSyncScope();
    const SyncScopeDrawing d = DrawSyncScope(m, p.TqRun.PhaseAngle, p.TqRun.UD, p.TqRun.FD);
    // Straight up; with pi as 3.1415926 the cosine of the quarter turn is a
    // hair above 0, so the truncated tip sits one pixel left of the pivot.
    EXPECT_EQ(d.Pointer.X2, 663);
    EXPECT_EQ(d.Pointer.Y2, 146);
    EXPECT_FALSE(DrawSyncScope(m, p.TqRun.PhaseAngle, 30.0, 1.0).Redraw);
}

TEST(TqSyncScope, DrawingSpaceScalesOntoAnyCanvas)
{
    const ScopeLine pointer{664, 236, 664, 146};
    const ScopeLine screen = ScaleScopeLine(pointer, 800, 480);
    EXPECT_EQ(screen.X1, 531);
    EXPECT_EQ(screen.Y1, 188);
    EXPECT_EQ(screen.Y2, 116);
    const ScopeLine same = ScaleScopeLine(pointer, kSyncScopeSpaceWidth, kSyncScopeSpaceHeight);
    EXPECT_EQ(same.X1, 664);
    EXPECT_EQ(same.Y2, 146);
    // Unscaled, x 902 would lie beyond a canvas 800 wide, so this fails if the bar is not scaled
    // with the pointer.
    const ScopeLine bar = ScaleScopeLine(ScopeLine{902, 132, 902, 331}, 800, 480);
    EXPECT_LT(bar.X1, 800) << "the frequency bar lies on the screen";
    EXPECT_LT(bar.Y2, 480);
}

// --- registry --------------------------------------------------------------------

TEST(TqRegistry, EveryFieldIsReachableByName)
{
    Plant p;
    const QuantityRegistry r = BuildRegistry(p);
    struct Case {
        const char* Name;
        void* Field;
    };
    const Case cases[] = {
        {"T_TQPARAM.WorkMode", &p.TqParam.WorkMode},
        {"T_TQPARAM.ClosingAngle", &p.TqParam.ClosingAngle},
        {"T_TQPARAM.AutoResetPlate", &p.TqParam.AutoResetPlate},
        {"T_TQPARAM.UsUnderFrequency", &p.TqParam.UsUnderFrequency},
        {"T_TQRUNDATA.Running", &p.TqRun.Running},
        {"T_TQRUNDATA.UG", &p.TqRun.UG},
        {"T_TQRUNDATA.FG", &p.TqRun.FG},
        {"T_TQRUNDATA.PhaseAngle", &p.TqRun.PhaseAngle},
        {"T_TQRUNDATA.AngleAcceleration", &p.TqRun.AngleAcceleration},
        {"T_TQRUNDATA.AlarmText", &p.TqRun.AlarmText},
        {"TqScreen.Page", &p.TqScreen.Page},
        {"TqAlarmList[0]", &p.TqInternal.TqAlarmList[0]},
        {"TqAlarmList[2]", &p.TqInternal.TqAlarmList[2]},
        {"SpeedRaiseRequest", &p.TqInternal.SpeedRaiseRequest},
        {"VoltageLowerRequest", &p.TqInternal.VoltageLowerRequest},
        {"SpeedRaisePulse.Active", &p.TqInternal.Pulse[kSpeedRaiseChannel].Active},
        {"VoltageLowerPulse.Width", &p.TqInternal.Pulse[kVoltageLowerChannel].Width},
        {"VoltageRaisePulse.StartTick", &p.TqInternal.Pulse[kVoltageRaiseChannel].StartTick},
    };
    for (const Case& c : cases) {
        const QuantityRef* q = r.Find(c.Name);
        ASSERT_NE(q, nullptr) << c.Name;
        EXPECT_EQ(q->Pointer, c.Field) << c.Name;
    }
    // The rows above are samples, so the totals guard the rest: a setting or run value added to or
    // dropped from the registry changes 23 or 15.
    std::size_t settings = 0, run = 0;
    for (const std::string& n : r.Names()) {
        if (n.rfind("T_TQPARAM.", 0) == 0) ++settings;
        if (n.rfind("T_TQRUNDATA.", 0) == 0) ++run;
    }
    EXPECT_EQ(settings, 23u);
    EXPECT_EQ(run, 15u);
}
