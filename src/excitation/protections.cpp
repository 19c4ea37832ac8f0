#include "excitation/protections.h"

#include "excitation/limiters.h"

namespace gl {

// The plant has one set of terminal voltages; the regulator's PT and its
// check PT both see them as phase-to-neutral values, sampled afresh in every
// running sub-step. Both PTs are sound and the phases always balanced, so in
// a running plant the PT failure protection never trips (only a direct call
// with other inputs reaches it), while the no-load overvoltage protection
// watches the real terminal voltage (its setting is therefore a phase voltage).
void SamplePtInputs(Plant& p)
{
    for (int i = 0; i < 3; ++i) p.LcRun.PtPhaseVoltage[i] = p.GeneratorPhase[i].Magnitude;
    p.LcRun.PtCheckVoltage = p.GeneratorPhase[0].Magnitude;
}

void ReportProtection(Plant& p, int code, bool on)
{
    switch (code) {
    case kLcProtectionPtFailure: p.LcInternal.PtFailureActive = on; break;
    case kLcProtectionNoLoadOvervolt: p.LcInternal.NoLoadOvervoltActive = on; break;
    default: break;
    }
    if (on) p.LcRun.Protection = code;
}

namespace {

void PtFailureProtection(Plant& p)
{
    LcInternalState& in = p.LcInternal;
    if (!p.LcParam.PtFailurePlate) {
        ReportProtection(p, kLcProtectionPtFailure, false);
        return;
    }
    const double* u = p.LcRun.PtPhaseVoltage;
    const double spread = MaxOf3(u[0], u[1], u[2]) - MinOf3(u[0], u[1], u[2]);
    const double check = p.LcRun.PtCheckVoltage;

    if (!in.PtLatched) {
        if (spread > 180.0 && check > 80.0) {
            ReportProtection(p, kLcProtectionPtFailure, true);
            p.LcParam.RunMode = kLcConstantFieldCurrent;
            in.PtLatched = true;
        } else {
            ReportProtection(p, kLcProtectionPtFailure, false);
        }
        return;
    }
    if (spread >= 180.0 && check >= 80.0) return;
    // The release delay runs from the first moment the failure looked gone;
    // a failure that comes back meanwhile does not restart it.
    if (!in.PtReleaseTiming) {
        in.PtReleaseTiming = true;
        in.PtReleaseStartTick = p.SimTickCount;
    } else if (p.SimTickCount - in.PtReleaseStartTick > 200) {
        in.PtLatched = false;
        in.PtReleaseTiming = false;
        ReportProtection(p, kLcProtectionPtFailure, false);
    }
}

void NoLoadOvervoltageProtection(Plant& p)
{
    if (p.LcRun.BreakerClosed != 0 || p.LcParam.RunMode != kLcConstantVoltage) return;
    const double* u = p.LcRun.PtPhaseVoltage;
    if (MaxOf3(u[0], u[1], u[2]) > p.LcParam.NoLoadOvervoltSetting) {
        ReportProtection(p, kLcProtectionNoLoadOvervolt, true);
        PullVoltageSetpoint(p, 5.0);
    } else {
        ReportProtection(p, kLcProtectionNoLoadOvervolt, false);
    }
}

}  // namespace

void RunProtections(Plant& p)
{
    PtFailureProtection(p);
    NoLoadOvervoltageProtection(p);
    if (!p.LcInternal.PtFailureActive && !p.LcInternal.NoLoadOvervoltActive) p.LcRun.Protection = 0;
}

}  // namespace gl
