#pragma once
// Small helpers shared by the plant tests: a started plant, breaker sets by
// number, the plant step without the devices, and bit-exact comparisons.

#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>

#include "sim/simulation.h"
#include "plant/generator.h"
#include "plant/loads.h"
#include "plant/network_step.h"

namespace gl {

// Failure messages show a mode as the integer the scenarios use.
inline void PrintTo(NetworkMode m, std::ostream* os) { *os << static_cast<int>(m); }

}  // namespace gl

namespace gl::test {

inline bool& Breaker(Plant& p, int number)
{
    bool* const breakers[9] = {&p.QF1Closed, &p.QF2Closed, &p.QF3Closed, &p.QF4Closed, &p.QF5Closed,
                               &p.QF6Closed, &p.QF7Closed, &p.QF8Closed, &p.QF9Closed};
    return *breakers[number - 1];
}

// Closes exactly the listed breakers (1 .. 9) and opens the others.
inline void SetBreakers(Plant& p, std::initializer_list<int> closed)
{
    for (int k = 1; k <= 9; ++k) Breaker(p, k) = false;
    for (int k : closed) Breaker(p, k) = true;
}

inline std::string BreakerText(std::initializer_list<int> closed)
{
    std::string s = "QF";
    for (int k : closed) s += std::to_string(k);
    return s;
}

// The plant part of a simulation step, with the device outputs held by the test.
inline void PlantStep(Plant& p)
{
    StepGenerator(p);
    StepNetwork(p);
}

inline void PlantSteps(Plant& p, int n)
{
    for (int i = 0; i < n; ++i) PlantStep(p);
}

// A started plant with the governor and the excitation regulator holding
// their output signals: about 1560 r/min and 377 V when running alone.
struct Drive {
    double Governor = 4.1;
    double Excitation = 2.95;
};

inline void StartPlant(Plant& p, Drive d = {})
{
    StartUp(p);
    p.TsRun.ControlSignal = d.Governor;
    p.LcRun.ControlSignal = d.Excitation;
}

// Resistive step 1 and inductive step 1 applied through the load dialog.
inline void ApplySmallLoad(Plant& p)
{
    p.PLoadClosed[0] = true;
    p.QLoadClosed[0] = true;
    ApplyLoadSteps(p);
}

inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool SameBits(const PHASOR& a, const PHASOR& b)
{
    return SameBits(a.Magnitude, b.Magnitude) && SameBits(a.Angle, b.Angle) && SameBits(a.Re, b.Re) &&
           SameBits(a.Im, b.Im);
}

inline bool SamePhaseA(const BUSDATA& a, const BUSDATA& b) { return SameBits(a.Phase[0], b.Phase[0]); }

inline bool SameBus(const BUSDATA& a, const BUSDATA& b)
{
    for (int k = 0; k < 3; ++k)
        if (!SameBits(a.Phase[k], b.Phase[k])) return false;
    return SameBits(a.Frequency, b.Frequency) && SameBits(a.Angle, b.Angle);
}

inline bool SameCurrents(const LINEDATA& a, const LINEDATA& b)
{
    for (int k = 0; k < 3; ++k)
        if (!SameBits(a.Current[k], b.Current[k])) return false;
    return true;
}

}  // namespace gl::test
