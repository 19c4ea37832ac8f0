#pragma once
// Small fixtures of the excitation tests: a started regulator whose limiters
// and protections stay quiet unless a test arms them, and the device's share
// of one simulation step without the plant models.

#include <cmath>

#include "core/plant_state.h"
#include "excitation/control.h"

namespace gl::lctest {

inline T_LCPARAM QuietSettings()
{
    T_LCPARAM s;
    s.RatedVoltage = 400.0;
    s.RatedFieldCurrent = 2.0;
    s.RunMode = 0;
    s.ControlMode = 0;
    s.StartMode = 0;
    s.ForcingRatio = 100.0;            // forcing needs 200 A: never
    s.OverExcRatio = 50.0;
    s.ForcingMaxTime = 10.0;
    s.CoolingTime = 10.0;
    s.OverExcTime = 5.0;
    s.VHzRatio = 1.1;
    s.NoLoadOvervoltSetting = 1.0e6;   // never
    return s;
}

inline Plant RunningPlant()
{
    Plant p;
    p.LcParam = QuietSettings();
    p.LcRun.Running = 1;
    return p;
}

// Slow task once, fast task five times, then the tick advances.
inline void DeviceTick(Plant& p)
{
    ExcitationSlowTask(p);
    for (int i = 0; i < 5; ++i) ExcitationFastTask(p);
    ++p.SimTickCount;
}

inline bool AllFinite(const T_LCRUNDATA& r)
{
    const double v[] = {r.VoltageSetpoint,      r.FieldCurrentSetpoint,      r.ControlAngle,
                        r.ReactiveSetpoint,     r.ControlSignal,             r.VoltageChannelSignal,
                        r.FieldCurrentChannelSignal, r.AngleChannelSignal,   r.ReactiveChannelSignal};
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

}  // namespace gl::lctest
