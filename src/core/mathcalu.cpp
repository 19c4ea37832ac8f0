#include "core/mathcalu.h"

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
    if (d > 0.0001)
        return MakeRect((x.Re * y.Re + x.Im * y.Im) / d, (x.Im * y.Re - x.Re * y.Im) / d);
    return MakeRect(999999.0, 999999.0);
}

PHASOR PhasorAdd(PHASOR x, PHASOR y) { return MakeRect(x.Re + y.Re, x.Im + y.Im); }

PHASOR PhasorSub(PHASOR x, PHASOR y) { return MakeRect(x.Re - y.Re, x.Im - y.Im); }

double WrapAngle360(double a)
{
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

int SolveByContinuedFraction(double& x, double tolerance, double a, double b, double c)
{
    constexpr double kBig = 1e35;
    auto f = [&](double t) { return (a * t) * t + b * t + c; };

    double x0 = x;
    double z = 0.0;
    int counter = 10;
    double y[8] = {};
    double q[8] = {};

    bool converged = false;
    while (!converged && counter > 0) {
        --counter;
        for (int i = 0; i < 8; ++i) {
            const double t = (i <= 2) ? x0 + 0.1 * i : z;
            y[i] = f(t);
            z = t;
            if (i == 0) {
                q[0] = t;
            } else {
                bool degenerate = false;
                for (int k = 0; k < i; ++k) {
                    if (std::fabs(z - q[k]) + 1.0 == 1.0) {
                        degenerate = true;
                        break;
                    }
                    z = (y[i] - y[k]) / (z - q[k]);
                }
                q[i] = degenerate ? kBig : z;
                z = 0.0;
                for (int j = i - 1; j >= 0; --j) {
                    if (std::fabs(q[j + 1] + z) + 1.0 == 1.0)
                        z = kBig;
                    else
                        z = -y[j] / (q[j + 1] + z);
                }
                z = z + q[0];
            }
            if (std::fabs(y[i]) < tolerance) {
                converged = true;
                break;
            }
        }
        if (!converged) x0 = z;
    }
    x = z;
    return 10 - counter;
}

// Room for every finite double in fixed notation (309 digits, sign, point and
// four decimals), so a large value is never cut short.
constexpr std::size_t kFixedTextSize = 330;

namespace {

// Rounds x to the given decimals, halves away from zero, on its decimal value
// read to 15 significant digits (as a screen shows it): 1.005 shows 1.01 and
// 2.675 shows 2.68 although their binary values lie just below the half.
// False when 15 digits do not reach the rounding place.
bool RoundDecimalDigits(double x, unsigned decimals, std::string& out)
{
    char sci[40];
    std::snprintf(sci, sizeof sci, "%.14e", std::fabs(x));  // d.dddddddddddddde+XX
    int digits[15];
    digits[0] = sci[0] - '0';
    for (int i = 1; i < 15; ++i) digits[i] = sci[i + 1] - '0';
    const int exponent = std::atoi(sci + 17);
    const int kept = exponent + 1 + static_cast<int>(decimals);  // digits up to the rounding place
    if (kept >= 15) return false;

    long long n = 0;  // the value in units of the last shown decimal
    for (int i = 0; i < kept; ++i) n = n * 10 + digits[i];
    if (kept >= 0 && digits[kept] >= 5) ++n;

    std::string body = std::to_string(n);
    if (body.size() < decimals + 1) body.insert(0, decimals + 1 - body.size(), '0');
    body.insert(body.size() - decimals, ".");
    out = (x < 0 && n != 0) ? "-" + body : body;
    return true;
}

}  // namespace

std::string FormatValue(double x, unsigned decimals)
{
    if (decimals == 0) {
        const double t = std::trunc(x);
        char buf[kFixedTextSize];
        std::snprintf(buf, sizeof buf, "%.0f", t == 0.0 ? 0.0 : t);
        return buf;
    }
    if (decimals > 4) return {};
    if (std::isfinite(x)) {
        std::string text;
        if (RoundDecimalDigits(x, decimals, text)) return text;
    }
    // Values with 15 or more digits before the rounding place: nothing of
    // them lies below the 15th digit. From 2^52 up every double is a whole
    // number, and scaling first could overflow to infinity near the top.
    const double scale = std::pow(10.0, static_cast<double>(decimals));
    double r = std::fabs(x) < 4503599627370496.0 ? std::round(x * scale) / scale : x;
    if (r == 0.0) r = 0.0;  // no "-0.0"
    char buf[kFixedTextSize];
    std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(decimals), r);
    return buf;
}

}  // namespace gl
