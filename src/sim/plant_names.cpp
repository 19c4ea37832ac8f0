/*
 * Registers the plant's own electrical and mechanical quantities, with no device settings among
 * them. RegisterPlantQuantities runs five group functions one after the other on the same registry
 * and plant. The grouping is only for reading: no group adds a prefix, so a name must be unique
 * across all of them. Buses and lines are structures and go through helpers that put the member
 * name after a dot.
 */
#include "sim/quantity_names.h"

namespace gl {

namespace {

// Called with "GenBus", it yields "GenBus.Phase", "GenBus.Frequency", "GenBus.Angle" and
// "GenBus.LineVoltage". A member added here appears for every bus passed in.
void AddBus(QuantityRegistry& r, const std::string& name, BUSDATA& bus)
{
    r.AddPhasor3(name + ".Phase", bus.Phase);
    r.Add(name + ".Frequency", bus.Frequency);
    r.Add(name + ".Angle", bus.Angle);
    r.AddArray(name + ".LineVoltage", bus.LineVoltage);
}

// Works like AddBus: "Line1" yields "Line1.Current", "Line1.Impedance" and "Line1.InService".
void AddLine(QuantityRegistry& r, const std::string& name, LINEDATA& line)
{
    r.AddPhasor3(name + ".Current", line.Current);
    r.AddPhasor(name + ".Impedance", line.Impedance);
    r.Add(name + ".InService", line.InService);
}

void RegisterGenerator(QuantityRegistry& r, Plant& p)
{
    r.Add("MotorArmatureVoltage", p.MotorArmatureVoltage);
    r.Add("MotorArmatureCurrent", p.MotorArmatureCurrent);
    r.Add("MotorPower", p.MotorPower);
    r.Add("FieldVoltage", p.FieldVoltage);
    r.Add("FieldCurrent", p.FieldCurrent);
    r.Add("FieldPower", p.FieldPower);
    r.Add("SurplusPower", p.SurplusPower);
    r.Add("GeneratorSpeed", p.GeneratorSpeed);
    r.Add("GeneratorVoltage", p.GeneratorVoltage);
    r.Add("GeneratorFrequency", p.GeneratorFrequency);
    r.AddPhasor3("GeneratorPhase", p.GeneratorPhase);
    r.Add("GeneratorActivePower", p.GeneratorActivePower);
    r.Add("GeneratorReactivePower", p.GeneratorReactivePower);
    r.Add("GeneratorAngle", p.GeneratorAngle);
    r.Add("OscillationIndex", p.OscillationIndex);
    // The tables are registered whole, next to the index that goes with each by name.
    r.AddArray("OscillationTable", p.OscillationTable);
    r.Add("OscillationDeltaP", p.OscillationDeltaP);
    r.Add("OscillationDeltaQ", p.OscillationDeltaQ);
    r.Add("SyncTransientIndex", p.SyncTransientIndex);
    r.AddArray("SyncTransientTable", p.SyncTransientTable);
}

// The breaker states are separate members of Plant, not an array, so each is written out and a
// further breaker would need its own line.
void RegisterTopology(QuantityRegistry& r, Plant& p)
{
    r.Add("QF1Closed", p.QF1Closed);
    r.Add("QF2Closed", p.QF2Closed);
    r.Add("QF3Closed", p.QF3Closed);
    r.Add("QF4Closed", p.QF4Closed);
    r.Add("QF5Closed", p.QF5Closed);
    r.Add("QF6Closed", p.QF6Closed);
    r.Add("QF7Closed", p.QF7Closed);
    r.Add("QF8Closed", p.QF8Closed);
    r.Add("QF9Closed", p.QF9Closed);
    r.Add("NetworkMode", p.NetworkMode);
    r.Add("PreviousNetworkMode", p.PreviousNetworkMode);
    r.Add("SystemSourceOn", p.SystemSourceOn);
    r.Add("SystemAngle", p.SystemAngle);
    r.Add("FaultLineEnergized", p.FaultLineEnergized);
    r.Add("FaultFarEndClosed", p.FaultFarEndClosed);
    r.Add("SyncTransientActive", p.SyncTransientActive);
    r.Add("SyncTransientAmplitudeP", p.SyncTransientAmplitudeP);
    r.Add("SyncTransientAmplitudeQ", p.SyncTransientAmplitudeQ);
}

// The string and the member in each call are paired by hand. A mismatch would still compile and
// would put one bus or line under another's name.
void RegisterOperatingPoint(QuantityRegistry& r, Plant& p)
{
    AddBus(r, "GenBus", p.GenBus);
    AddBus(r, "SystemBus", p.SystemBus);
    AddBus(r, "MidBus1", p.MidBus1);
    AddBus(r, "MidBus2", p.MidBus2);
    AddBus(r, "FarBus", p.FarBus);
    AddLine(r, "Line1", p.Line1);
    AddLine(r, "Line2", p.Line2);
    AddLine(r, "Line3", p.Line3);
    AddLine(r, "Line4", p.Line4);
    r.AddPhasor("NetworkImpedance", p.NetworkImpedance);
    r.AddPhasor3("GeneratorCurrent", p.GeneratorCurrent);
    r.Add("StatorCurrent", p.StatorCurrent);
    r.Add("ActivePower", p.ActivePower);
    r.Add("ReactivePower", p.ReactivePower);
    r.Add("PowerFactor", p.PowerFactor);
    r.AddPhasor("LoadPhasePower", p.LoadPhasePower);
    r.AddPhasor("FaultSourceImpedance", p.FaultSourceImpedance);
}

// The phase and earth flags are registered singly, while the fault and sequence impedances go
// through AddPhasor.
void RegisterFault(QuantityRegistry& r, Plant& p)
{
    r.Add("FaultPhaseA", p.FaultPhaseA);
    r.Add("FaultPhaseB", p.FaultPhaseB);
    r.Add("FaultPhaseC", p.FaultPhaseC);
    r.Add("FaultEarth", p.FaultEarth);
    r.Add("BrokenPhaseB", p.BrokenPhaseB);
    r.Add("FaultType", p.FaultType);
    r.Add("FaultLocation", p.FaultLocation);
    r.AddPhasor("FaultImpedance", p.FaultImpedance);
    r.AddPhasor("PositiveSequenceImpedance", p.PositiveSequenceImpedance);
    r.AddPhasor("NegativeSequenceImpedance", p.NegativeSequenceImpedance);
    r.AddPhasor("ZeroSequenceImpedance", p.ZeroSequenceImpedance);
}

// Load switches and their ohms are arrays, registered under one name each. LoadResistance and
// LoadReactance are single numbers beside them.
void RegisterLoads(QuantityRegistry& r, Plant& p)
{
    r.AddArray("PLoadClosed", p.PLoadClosed);
    r.AddArray("QLoadClosed", p.QLoadClosed);
    r.AddArray("PLoadOhms", p.PLoadOhms);
    r.AddArray("QLoadOhms", p.QLoadOhms);
    r.Add("LoadResistance", p.LoadResistance);
    r.Add("LoadReactance", p.LoadReactance);
    r.AddPhasor("SystemVoltage", p.SystemVoltage);
}

}  // namespace

// The entry point for this group of names. A new group function has to be called here to take
// effect.
void RegisterPlantQuantities(QuantityRegistry& r, Plant& p)
{
    RegisterGenerator(r, p);
    RegisterTopology(r, p);
    RegisterOperatingPoint(r, p);
    RegisterFault(r, p);
    RegisterLoads(r, p);
}

}  // namespace gl
