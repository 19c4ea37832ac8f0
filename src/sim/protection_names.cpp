/*
 * Binds the relay's settings, measurements, report fields and shown page to text names, as the
 * protection part of the pass that BuildRegistry makes over the plant.
 */
#include "sim/quantity_names.h"

#include "protection/settings.h"

namespace gl {

void RegisterProtectionQuantities(QuantityRegistry& r, Plant& p)
{
    RegisterSettings(r, BhSettings(), p.BhParam);

    // A reference, not a copy: the registry points into the plant, so entries made from a local
    // copy would dangle after the return.
    T_BHMEASURE& m = p.BhMeasure;
    r.Add("T_BHMEASURE.AlarmLamp", m.AlarmLamp);
    r.Add("T_BHMEASURE.FaultLamp", m.FaultLamp);
    r.Add("T_BHMEASURE.ChargeLamp", m.ChargeLamp);
    r.AddPhasor("T_BHMEASURE.UA", m.UA);
    r.AddPhasor("T_BHMEASURE.UB", m.UB);
    r.AddPhasor("T_BHMEASURE.UC", m.UC);
    r.AddPhasor("T_BHMEASURE.IA", m.IA);
    r.AddPhasor("T_BHMEASURE.IB", m.IB);
    r.AddPhasor("T_BHMEASURE.IC", m.IC);
    r.Add("T_BHMEASURE.YCUAB", m.YCUAB);
    r.Add("T_BHMEASURE.YCUBC", m.YCUBC);
    r.Add("T_BHMEASURE.YCUAC", m.YCUAC);
    r.Add("T_BHMEASURE.YCIA", m.YCIA);
    r.Add("T_BHMEASURE.YCIB", m.YCIB);
    r.Add("T_BHMEASURE.YCIC", m.YCIC);
    r.Add("T_BHMEASURE.YCP", m.YCP);
    r.Add("T_BHMEASURE.YCQ", m.YCQ);
    r.Add("T_BHMEASURE.YCF", m.YCF);
    r.Add("T_BHMEASURE.YCCOS", m.YCCOS);

    T_BHREPORT& b = p.BhReport;
    // The prefix keeps UA to IC apart from the T_BHMEASURE entries of the same field names, which
    // are phasors and go through AddPhasor.
    r.Add("T_BHREPORT.UA", b.UA);
    r.Add("T_BHREPORT.UB", b.UB);
    r.Add("T_BHREPORT.UC", b.UC);
    r.Add("T_BHREPORT.IA", b.IA);
    r.Add("T_BHREPORT.IB", b.IB);
    r.Add("T_BHREPORT.IC", b.IC);
    r.Add("T_BHREPORT.U0", b.U0);
    r.Add("T_BHREPORT.U2", b.U2);
    r.Add("T_BHREPORT.I0", b.I0);
    r.Add("T_BHREPORT.I2", b.I2);
    r.Add("T_BHREPORT.Text", b.Text);

    r.Add("BhScreen.Page", p.BhScreen.Page);
}

}  // namespace gl
