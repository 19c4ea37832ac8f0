#include "core/format_value.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace gl {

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
