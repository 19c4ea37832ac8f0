/*
 * Registers the governor's settings through its table, then its run data and screen page by
 * explicit names.
 */
#include "sim/quantity_names.h"

#include "governor/settings.h"

namespace gl {

void RegisterGovernorQuantities(QuantityRegistry& r, Plant& p)
{
    RegisterSettings(r, TsSettings(), p.TsParam);

    T_TSRUNDATA& d = p.TsRun;
    r.Add("T_TSRUNDATA.Running", d.Running);
    r.Add("T_TSRUNDATA.OneKeyStart", d.OneKeyStart);
    r.Add("T_TSRUNDATA.Raise", d.Raise);
    r.Add("T_TSRUNDATA.Lower", d.Lower);
    r.Add("T_TSRUNDATA.SpeedSetpoint", d.SpeedSetpoint);
    r.Add("T_TSRUNDATA.ControlSignal", d.ControlSignal);
    r.Add("T_TSRUNDATA.PowerAngle", d.PowerAngle);
    r.Add("T_TSRUNDATA.OverspeedAlarm", d.OverspeedAlarm);
    r.AddArray("T_TSRUNDATA.PidError", d.PidError);
    r.Add("T_TSRUNDATA.PidOutput", d.PidOutput);

    // This flag sits directly in Plant, not in TsRun, so its name carries no "T_TSRUNDATA." prefix
    // although it is registered with the governor.
    r.Add("SystemOscillating", p.SystemOscillating);
    r.Add("TsScreen.Page", p.TsScreen.Page);
}

}  // namespace gl
