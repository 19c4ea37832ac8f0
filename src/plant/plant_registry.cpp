/*
 * Enters selected Plant fields in the quantity registry: speed, mode, system voltage, load,
 * breakers and fault switches.
 */
#include "core/registry_all.h"

namespace gl {

// Each name is a separate string literal spelled like its field, so renaming a field leaves the
// registered name unchanged. Phasors and arrays go through their own Add variants.
void RegisterPlantQuantities(QuantityRegistry& r, Plant& p)
{
    r.Add("GeneratorSpeed", p.GeneratorSpeed);
    r.Add("NetworkMode", p.NetworkMode);
    r.AddPhasor("SystemVoltage", p.SystemVoltage);
    r.Add("LoadResistance", p.LoadResistance);
    r.Add("LoadReactance", p.LoadReactance);
    r.AddArray("PLoadClosed", p.PLoadClosed);
    r.AddArray("QLoadClosed", p.QLoadClosed);
    r.Add("QF1Closed", p.QF1Closed);
    r.Add("QF2Closed", p.QF2Closed);
    r.Add("QF3Closed", p.QF3Closed);
    r.Add("QF4Closed", p.QF4Closed);
    r.Add("QF5Closed", p.QF5Closed);
    r.Add("QF6Closed", p.QF6Closed);
    r.Add("QF7Closed", p.QF7Closed);
    r.Add("QF8Closed", p.QF8Closed);
    r.Add("QF9Closed", p.QF9Closed);
    r.Add("FaultPhaseA", p.FaultPhaseA);
    r.Add("FaultPhaseB", p.FaultPhaseB);
    r.Add("FaultPhaseC", p.FaultPhaseC);
    r.Add("FaultEarth", p.FaultEarth);
    r.Add("BrokenPhaseB", p.BrokenPhaseB);
}

}  // namespace gl
