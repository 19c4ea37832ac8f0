/*
 * Hands the desk's state to the registry under names starting with "Desk.", with breaker entries
 * built in a loop and the others spelled out.
 */
#include "sim/quantity_names.h"

#include <string>

namespace gl {

void RegisterDeskQuantities(QuantityRegistry& r, Plant& p)
{
    DeskState& d = p.Desk;
    for (int i = 0; i < kBreakerCount; ++i) {
        // Names count from 1 while the arrays count from 0: i = 0 gives "Desk.QF1H" from
        // CloseEllipse[0] and "Desk.QF1T" from TripEllipse[0].
        const std::string n = std::to_string(i + 1);
        r.Add("Desk.QF" + n + "H", d.CloseEllipse[i]);
        r.Add("Desk.QF" + n + "T", d.TripEllipse[i]);
    }
    r.Add("Desk.TSStart", d.TSStart);
    r.Add("Desk.TSAdd", d.TSAdd);
    r.Add("Desk.TSDown", d.TSDown);
    r.Add("Desk.LCStart", d.LCStart);
    r.Add("Desk.LCAdd", d.LCAdd);
    r.Add("Desk.LCDown", d.LCDown);
    r.Add("Desk.TQStart", d.TQStart);
    r.Add("Desk.FaultEnable", d.FaultEnable);
    r.Add("Desk.FaultA", d.FaultA);
    r.Add("Desk.FaultB", d.FaultB);
    r.Add("Desk.FaultC", d.FaultC);
    r.Add("Desk.FaultN", d.FaultN);
    r.Add("Desk.Broken", d.Broken);
    r.Add("Desk.FaultTimerArmed", d.FaultTimerArmed);
}

}  // namespace gl
