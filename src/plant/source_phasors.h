#pragma once
// The generator terminal and the infinite system are set from polar values
// every step, always at 0, 120 and 240 degrees. Their rectangular parts are
// those of the usual rectangular rule; the cosines and sines of those three
// angles are simply taken once instead of every step.

#include <cmath>

#include "core/phasor.h"

namespace gl {

inline void SetSourceRectangular(PHASOR& p)
{
    struct Turns {
        double Cos[3];
        double Sin[3];
    };
    // The same expressions as the general rule, so the parts agree to the bit.
    static const Turns kTurns = [] {
        Turns t{};
        const double angles[3] = {0.0, 120.0, 240.0};
        for (int k = 0; k < 3; ++k) {
            t.Cos[k] = std::cos(angles[k] * kPi / 180.0);
            t.Sin[k] = std::sin(angles[k] * kPi / 180.0);
        }
        return t;
    }();
    int k;
    if (p.Angle == 0.0)
        k = 0;
    else if (p.Angle == 120.0)
        k = 1;
    else if (p.Angle == 240.0)
        k = 2;
    else {
        SetRectangular(p);
        return;
    }
    p.Re = p.Magnitude * kTurns.Cos[k];
    p.Im = p.Magnitude * kTurns.Sin[k];
}

}  // namespace gl
