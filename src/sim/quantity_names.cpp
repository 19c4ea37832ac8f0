/*
 * Builds the one registry of named plant quantities by passing it through the core registration
 * here and then through the registration function of each unit.
 */
#include "sim/quantity_names.h"

namespace gl {

void RegisterCoreQuantities(QuantityRegistry& r, Plant& p)
{
    r.Add("SimTickCount", p.SimTickCount);
    r.Add("FaultEnableTicks", p.FaultEnableTicks);
    r.Add("FaultEnableTick", p.FaultEnableTick);
    r.Add("FaultEnabled", p.FaultEnabled);
    // DisplayTick replaces the numeric fields and the texts together, so between display ticks
    // these entries hold the time of the last tick.
    r.Add("ClockNow.Year", p.ClockNow.Year);
    r.Add("ClockNow.Month", p.ClockNow.Month);
    r.Add("ClockNow.Day", p.ClockNow.Day);
    r.Add("ClockNow.Hour", p.ClockNow.Hour);
    r.Add("ClockNow.Minute", p.ClockNow.Minute);
    r.Add("ClockNow.Second", p.ClockNow.Second);
    r.Add("ClockNow.Millisecond", p.ClockNow.Millisecond);
    r.Add("ClockNow.DayOfWeek", p.ClockNow.DayOfWeek);
    r.Add("ClockNow.DateText", p.ClockNow.DateText);
    r.Add("ClockNow.TimeText", p.ClockNow.TimeText);
    r.Add("ClockNow.TimeMsText", p.ClockNow.TimeMsText);
    r.Add("SystemRatedFrequency", p.SystemRatedFrequency);
}

// The registry is returned by value, but its entries still refer to p, which must therefore stay
// where it is.
QuantityRegistry BuildRegistry(Plant& p)
{
    QuantityRegistry r;
    RegisterCoreQuantities(r, p);
    RegisterPlantQuantities(r, p);
    RegisterGovernorQuantities(r, p);
    RegisterExcitationQuantities(r, p);
    RegisterSynchronizerQuantities(r, p);
    RegisterProtectionQuantities(r, p);
    RegisterDeskQuantities(r, p);
    RegisterWaveQuantities(r, p);
    return r;
}

}  // namespace gl
