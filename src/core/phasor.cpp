/*
 * Does phasor arithmetic on the rectangular parts and derives the polar parts afterwards. The four
 * operations end in MakeRect, which calls UpdatePolar, so their results hold both forms in step.
 * After a direct write to one form, the caller must refresh the other with UpdatePolar or
 * SetRectangular.
 */
#include "core/phasor.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace gl {

void UpdatePolar(PHASOR& p)
{
    p.Magnitude = std::sqrt(p.Re * p.Re + p.Im * p.Im);
    if (p.Magnitude < 0.1) {
        p.Angle = 0.0;
        return;
    }
    double t;
    // Avoids dividing by a near-zero Re. t is the angle to the real axis, and the signs then pick
    // the quadrant: -1 + j1 gives 45, then 135.
    if (std::fabs(p.Re) < 0.0001)
        t = 90.0;
    else
        t = std::fabs(std::atan(p.Im / p.Re) * 180.0 * 0.3183098916135720);
    if (p.Im >= 0.0)
        p.Angle = (p.Re >= 0.0) ? t : 180.0 - t;
    else
        p.Angle = (p.Re >= 0.0) ? -t : t - 180.0;
}

void SetRectangular(PHASOR& p)
{
    p.Re = p.Magnitude * std::cos(p.Angle * kPi / 180.0);
    p.Im = p.Magnitude * std::sin(p.Angle * kPi / 180.0);
}

PHASOR MakeRect(double re, double im)
{
    PHASOR r;
    r.Re = re;
    r.Im = im;
    UpdatePolar(r);
    return r;
}

PHASOR PhasorMul(PHASOR x, PHASOR y)
{
    return MakeRect(x.Re * y.Re - x.Im * y.Im, x.Im * y.Re + x.Re * y.Im);
}

PHASOR PhasorDiv(PHASOR x, PHASOR y)
{
    const double d = y.Re * y.Re + y.Im * y.Im;
    // d is the squared modulus, so divisors up to about 0.01 take the guard value.
    if (d > 0.0001)
        return MakeRect((x.Re * y.Re + x.Im * y.Im) / d, (x.Im * y.Re - x.Re * y.Im) / d);
    return MakeRect(999999.0, 999999.0);
}

PHASOR PhasorAdd(PHASOR x, PHASOR y) { return MakeRect(x.Re + y.Re, x.Im + y.Im); }

PHASOR PhasorSub(PHASOR x, PHASOR y) { return MakeRect(x.Re - y.Re, x.Im - y.Im); }

double WrapAngle360(double a)
{
    // Corrects by one turn only: 370 gives 10, 800 gives 440, and exactly 360 stays.
    if (a > 360.0) a -= 360.0;
    if (a < 0.0) a += 360.0;
    return a;
}

double WrapAngle180(double a)
{
    if (a > 180.0) a -= 360.0;
    if (a < -180.0) a += 360.0;
    return a;
}

double MaxOf3(double a, double b, double c)
{
    double m = a;
    if (b > m) m = b;
    if (c > m) m = c;
    return m;
}

double MinOf3(double a, double b, double c)
{
    double m = a;
    if (b < m) m = b;
    if (c < m) m = c;
    return m;
}

}  // namespace gl
