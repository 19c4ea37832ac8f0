/*
 * Checks single calls of StepGenerator, from the control signals c and e through the motor and
 * field curves to speed, voltage, angle and powers. The step reads results of the step before,
 * such as delivered power, speed, voltage and frequency, so the tests plant those values first. In
 * island operation the power surplus sets the speed and the field surplus the voltage, both with
 * rate limits. In parallel operation the system dictates speed, voltage and angle, and the surplus
 * becomes delivered power. The oscillation and swing tests follow table indices that live on in
 * the plant between steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plant_fixture.h"

using namespace gl;
using namespace gl::test;

namespace {

// A started plant in island operation (mode 1) with the two control signals set.
Plant Island(double c, double e)
{
    Plant p;
    StartPlant(p, {c, e});
    // Set by hand, because these tests never run StepNetwork, which works the mode out from the
    // breakers.
    p.NetworkMode = NetworkMode::Split;
    return p;
}

}  // namespace

TEST(DriveCurves, MotorBandsAndField)
{
    struct Case {
        double c;
        double voltage;
        double power;
        double current;
    };
    // The current is power over voltage: 180 / 116.054 = 1.551. Where the voltage is 0 the current
    // has to come out as 0, not as a division by zero.
    const Case cases[] = {
        {0.0, 0.0, 0.0, 0.0},
        {2.0, 0.0, 0.0, 0.0},  // the first band starts above 2
        {3.0, 116.054, 180.0, 1.551002119702898},
        {4.2, 192.74848, 512.0, 2.656311479084036},
        {5.0, 209.56, 1600.0, 7.635044855888526},
    };
    for (const Case& k : cases) {
        Plant p = Island(k.c, 3.0);
        StepGenerator(p);
        EXPECT_NEAR(p.MotorArmatureVoltage, k.voltage, 1e-9) << k.c;
        EXPECT_NEAR(p.MotorPower, k.power, 1e-9) << k.c;
        EXPECT_NEAR(p.MotorArmatureCurrent, k.current, 1e-9) << k.c;
        // The field follows e alone, so it is the same for each c: 2.039 A x 58 V = 118.262 W.
        EXPECT_NEAR(p.FieldCurrent, 2.039, 1e-12);
        EXPECT_NEAR(p.FieldVoltage, 58.0, 1e-12);
        EXPECT_NEAR(p.FieldPower, 118.262, 1e-9);
    }
    // e = 2 is the threshold itself and still gives no field; excitation starts above it.
    Plant unexcited = Island(3.0, 2.0);
    StepGenerator(unexcited);
    EXPECT_EQ(unexcited.FieldCurrent, 0.0);
    EXPECT_EQ(unexcited.FieldVoltage, 0.0);
    EXPECT_EQ(unexcited.FieldPower, 0.0);
}

TEST(Speed, StaticCurveOfTheSurplusWithRateLimit)
{
    struct Case {
        const char* what;
        double c;
        double activePower;  // W already delivered, lowers the surplus
        double speedBefore;
        double speedAfter;
    };
    // With c = 2 and e = 0 motor power and field loss are both 0, so the surplus is minus the
    // delivered power: 38 W delivered gives -38. Where the curve has no usable root the speed
    // drops from 300 to 0 at once, without the limit of 33; the stop below c = 2 skips the limit
    // too.
    const Case cases[] = {
        {"c = 2 runs the speed curve: 384 r/min at zero surplus", 2.0, 0.0, 380.0, 384.1391565},
        {"speed rises by at most 33 per step", 2.0, 0.0, 0.0, 33.0},
        {"and falls by at most 33", 2.0, 0.0, 500.0, 467.0},
        {"below c = 2 the set stops at once", 1.99, 0.0, 1200.0, 0.0},
        {"surplus -38: only negative roots", 2.0, 38.0, 300.0, 0.0},
        {"surplus -45: no real root", 2.0, 45.0, 300.0, 0.0},
        {"surplus -5000: no real root", 2.0, 5000.0, 300.0, 0.0},
    };
    for (const Case& k : cases) {
        Plant p = Island(k.c, 0.0);
        p.GeneratorActivePower = k.activePower;
        p.GeneratorSpeed = k.speedBefore;
        StepGenerator(p);
        EXPECT_NEAR(p.GeneratorSpeed, k.speedAfter, 1e-6) << k.what;
    }
}

TEST(Speed, SurplusOf360GivesRatedSpeed)
{
    // c = 4.1 with e = 2 (no field loss): motor power 432 W, so 360 W of
    // surplus takes 72 W of delivered power.
    Plant p = Island(4.1, 2.0);
    p.GeneratorActivePower = 432.0 - 360.0;
    // Within 33 r/min of the goal, so a single step reaches the curve's value instead of the rate
    // limit.
    p.GeneratorSpeed = 1480.0;
    StepGenerator(p);
    EXPECT_NEAR(p.SurplusPower, 360.0, 1e-9);
    EXPECT_NEAR(p.GeneratorSpeed, 1500.0, 1e-6);
}

TEST(IslandVoltage, FieldSurplusSpeedAndRateLimit)
{
    // c = 4.1, e = 3: K = 12.8, field power 118.262, target 1.67 x 105.462 + 222.
    const double target = 398.12154;
    struct Case {
        const char* what;
        double c;
        double e;
        double speed;
        double reactive;
        double before;
        double after;
    };
    // The voltage moves at most 5 V per step: 396 is 2.12 V short and lands on the target, while 0
    // and 500 just move towards it. The deficit rows ignore the target and step down by 5; from 3
    // V that would be -2, so it is held at 0. Standstill clears the voltage without the limit.
    const Case cases[] = {
        {"far below the target: +5 V", 4.1, 3.0, 1500.0, 0.0, 0.0, 5.0},
        {"far above the target: -5 V", 4.1, 3.0, 1500.0, 0.0, 500.0, 495.0},
        {"near the target: the target", 4.1, 3.0, 1500.0, 0.0, 396.0, target},
        {"not turning: 0 whatever the field", 2.0, 3.0, 0.0, 0.0, 300.0, 0.0},
        {"unexcited: field deficit, -5 V", 4.1, 0.0, 1500.0, 0.0, 100.0, 95.0},
        {"deficit stops at 0", 4.1, 0.0, 1500.0, 0.0, 3.0, 0.0},
        {"reactive load above the field: -5 V", 4.1, 3.0, 1500.0, 200.0, 300.0, 295.0},
    };
    for (const Case& k : cases) {
        Plant p = Island(k.c, k.e);
        p.GeneratorSpeed = k.speed;
        p.GeneratorReactivePower = k.reactive;
        p.GeneratorVoltage = k.before;
        // Hold the speed where the case wants it: a surplus of 360 keeps 1500.
        p.GeneratorActivePower = p.GeneratorSpeed > 0.0 ? 72.0 - (k.e > 2.0 ? 30.0 * k.e - 46.0 : 0.0) : 0.0;
        // For e = 3 the field loss is 30 x 3 - 46 = 44 W, so 28 W are delivered and the surplus is
        // 432 - 44 - 28 = 360. For e = 0 there is no loss and 72 W give the same 360.
        StepGenerator(p);
        EXPECT_NEAR(p.GeneratorVoltage, k.after, 1e-9) << k.what;
    }
}

TEST(IslandVoltage, SlowSetHasNoVoltageAndNoFrequency)
{
    // A surplus of -37 W settles at about 12 r/min: turning, but too slowly.
    Plant p = Island(2.0, 3.0);
    p.GeneratorActivePower = -7.0;  // surplus = 0 - (-7) - 44 (field loss)
    p.GeneratorVoltage = 300.0;
    StepGenerator(p);
    EXPECT_NEAR(p.GeneratorSpeed, 11.96329812, 1e-6);
    // The voltage goes from 300 straight to 0, not to 295: a set this slow is treated as standing
    // still. The frequency is likewise 0 rather than 11.96 / 30, about 0.4.
    EXPECT_EQ(p.GeneratorVoltage, 0.0);
    EXPECT_EQ(p.GeneratorFrequency, 0.0);
}

TEST(GeneratorAngle, TurnsWithThePreviousFrequencyAndWrapsOnce)
{
    struct Case {
        double angle;
        double frequency;
        double after;
    };
    // A step turns the angle by 7 degrees per hertz, so 50 Hz gives 350. At 60 Hz it is 359 + 420
    // - 360 = 419, so the stored angle can exceed 360.
    const Case cases[] = {
        {359.0, 50.0, 349.0},  // 359 + 350 - 360
        {0.0, 50.0, 350.0},
        {10.0, 0.0, 10.0},
        {359.0, 60.0, 419.0},  // one correction only
    };
    for (const Case& k : cases) {
        // c = 0 stops the set, so the new frequency is 0 and the whole turn must come from the
        // frequency planted below.
        Plant p = Island(0.0, 0.0);
        p.GeneratorAngle = k.angle;
        p.GeneratorFrequency = k.frequency;
        StepGenerator(p);
        EXPECT_NEAR(p.GeneratorAngle, k.after, 1e-9) << k.angle << " at " << k.frequency;
        EXPECT_EQ(p.GeneratorFrequency, 0.0);  // the set is stopped: this step's frequency is 0
    }
}

TEST(DerivedOutputs, TerminalPhasorsAndFrequency)
{
    Plant p = Island(4.1, 3.0);
    p.GeneratorSpeed = 1500.0;
    // 28 W delivered keep the surplus at 360 and with it the speed at 1500.
    p.GeneratorActivePower = 72.0 - 44.0;
    p.GeneratorVoltage = 396.0;
    StepGenerator(p);
    // Read after the step, because the voltage moves from 396 to its target and the phasors are
    // built from the new value.
    const double u = p.GeneratorVoltage;
    EXPECT_NEAR(p.GeneratorFrequency, p.GeneratorSpeed / 30.0, 1e-12);
    // The factor is 1 / 1.732, from line voltage to phase voltage.
    const double mag = u * 0.57736720554;
    // These angles rise by 120 with the index, whereas CompletePhases gives index 1 the angle 240
    // and index 2 the angle 120.
    const double angles[3] = {0.0, 120.0, 240.0};
    for (int k = 0; k < 3; ++k) {
        PHASOR expect;
        expect.Magnitude = mag;
        expect.Angle = angles[k];
        SetRectangular(expect);
        EXPECT_TRUE(SameBits(p.GeneratorPhase[k], expect)) << "phase " << k;
    }
}

TEST(ParallelOperation, SpeedVoltageAndAngleFromTheSystem)
{
    Plant p;
    StartPlant(p, {4.1, 3.0});
    p.NetworkMode = NetworkMode::Parallel;
    p.GenBus.Phase[0].Magnitude = 200.0;
    p.SystemAngle = 123.0;
    StepGenerator(p);
    EXPECT_EQ(p.GeneratorSpeed, 1500.0);
    // 200 V of phase voltage x 1.732; the generator voltage follows GenBus here, not the field.
    EXPECT_NEAR(p.GeneratorVoltage, 346.4, 1e-9);
    EXPECT_NEAR(p.GeneratorFrequency, 50.0, 1e-12);
    EXPECT_EQ(p.GeneratorAngle, 123.0);
    // 432 W of motor power less the field loss 44 W and the 360 W it takes to turn.
    EXPECT_NEAR(p.GeneratorActivePower, 432.0 - 44.0 - 360.0, 1e-9);
    EXPECT_NEAR(p.GeneratorReactivePower, 519.3035912445184, 1e-9);
}

TEST(ParallelOperation, ReactiveAndActiveLoadAddLosses)
{
    Plant p;
    StartPlant(p, {4.1, 3.0});
    p.NetworkMode = NetworkMode::Parallel;
    p.GenBus.Phase[0].Magnitude = 200.0;
    p.ReactivePower = 0.5;  // kvar: 150 W more loss
    p.ActivePower = 0.2;    // kW: 70 more magnetising
    StepGenerator(p);
    // This comes to -122 W. Delivered power is not held at 0 in parallel operation.
    EXPECT_NEAR(p.GeneratorActivePower, 432.0 - 44.0 - 150.0 - 360.0, 1e-9);
    EXPECT_NEAR(p.GeneratorReactivePower, 519.3035912445184 - 70.0, 1e-9);
}

TEST(ParallelOperation, SwingPlaysOutAndEndsByItself)
{
    Plant p;
    StartPlant(p, {4.1, 3.0});
    p.NetworkMode = NetworkMode::Parallel;
    p.GenBus.Phase[0].Magnitude = 200.0;
    p.SyncTransientActive = true;
    p.SyncTransientAmplitudeP = 100.0;
    p.SyncTransientAmplitudeQ = 300.0;
    p.SyncTransientIndex = 2;
    StepGenerator(p);
    // Entry 2 is about 0.810, so the active power becomes 28 + 81 = 109 W. The entry is used first
    // and the index moved on afterwards.
    const double s = p.SyncTransientTable[2];
    EXPECT_NEAR(p.GeneratorActivePower, 28.0 + 100.0 * s, 1e-9);
    EXPECT_NEAR(p.GeneratorReactivePower, 519.3035912445184 + 300.0 * s, 1e-9);
    EXPECT_EQ(p.SyncTransientIndex, 3u);

    p.SyncTransientIndex = 100;  // past the table: the swing is over
    StepGenerator(p);
    EXPECT_FALSE(p.SyncTransientActive);
    EXPECT_NEAR(p.GeneratorActivePower, 28.0, 1e-9);
    // The index is left at 1, not 0, which matches the oscillation index after it returns to the
    // start of its table.
    EXPECT_EQ(p.SyncTransientIndex, 1u);
}

TEST(Oscillation, PowersInParallelOnlyMetersAlways)
{
    Plant parallel;
    StartPlant(parallel, {4.1, 3.0});
    parallel.NetworkMode = NetworkMode::Parallel;
    parallel.GenBus.Phase[0].Magnitude = 200.0;
    parallel.SystemOscillating = true;
    // Entry 25 is the table's peak, about 0.5, so the deviations are large: 14 W on the active
    // power and half as much again on the field current.
    parallel.OscillationIndex = 25;
    StepGenerator(parallel);
    const double o = parallel.OscillationTable[25];
    EXPECT_NEAR(parallel.OscillationDeltaP, 28.0 * o, 1e-9);
    EXPECT_NEAR(parallel.OscillationDeltaQ, 519.3035912445184 * o, 1e-9);
    EXPECT_NEAR(parallel.GeneratorActivePower, 28.0, 1e-9);  // the term goes to the power flow
    EXPECT_NEAR(parallel.FieldCurrent, 2.039 * (1.0 + o), 1e-12);
    EXPECT_NEAR(parallel.FieldPower, 118.262, 1e-9);  // not recomputed
    EXPECT_EQ(parallel.OscillationIndex, 26u);

    Plant island = Island(3.0, 3.0);
    island.SystemOscillating = true;
    island.OscillationIndex = 25;
    StepGenerator(island);
    // The power terms stay 0 in island operation, although the same table entry moves the meter
    // readings below.
    EXPECT_EQ(island.OscillationDeltaP, 0.0);
    EXPECT_NEAR(island.MotorArmatureVoltage, 116.054 * (1.0 + o), 1e-9);
    EXPECT_NEAR(island.MotorArmatureCurrent, 1.551002119702898 * (1.0 + o), 1e-9);
    EXPECT_NEAR(island.FieldVoltage, 58.0 * (1.0 + o), 1e-9);
    EXPECT_NEAR(island.MotorPower, 180.0, 1e-12);
}

TEST(Oscillation, IndexStaysInsideTheTableInIslandOperation)
{
    // Only the parallel branch used to bring the index back; in island
    // operation it would run off the end of the table.
    Plant p = Island(3.0, 3.0);
    p.SystemOscillating = true;
    p.OscillationIndex = 150;
    StepGenerator(p);
    EXPECT_NEAR(p.MotorArmatureVoltage, 116.054, 1e-9);  // table entry 0 is 0
    // An index past the table returns to entry 0 before the read, and the move after the read
    // leaves 1.
    EXPECT_EQ(p.OscillationIndex, 1u);
    for (int i = 0; i < 300; ++i) StepGenerator(p);
    // 300 more steps run through the 100 entries three times. An index of 100 may remain after the
    // last entry, because the next step brings it back before reading.
    EXPECT_LE(p.OscillationIndex, 100u);
}
