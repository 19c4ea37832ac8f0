/*
 * Turns the settings of the load steps and of the infinite system's voltage into the values in
 * Plant that the power flow works with. The switched-on steps are reduced to one resistance and
 * one reactance. The voltage arrives as text, which is filtered per key, tidied and range-checked
 * on leaving the box, and written to Plant only when applied.
 */
#include "plant/loads.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/format_value.h"

namespace gl {

void InitLoads(Plant& p)
{
    static constexpr double kPOhms[4] = {1500, 900, 600, 300};
    static constexpr double kQOhms[4] = {15000, 9000, 6000, 3000};
    for (int i = 0; i < 4; ++i) {
        p.PLoadOhms[i] = kPOhms[i];
        p.QLoadOhms[i] = kQOhms[i];
    }
    p.LoadResistance = kNoLoad;
    p.LoadReactance = kNoLoad;
}

void InitSystemVoltage(Plant& p)
{
    p.SystemVoltage.Magnitude = 340.0;
    p.SystemVoltage.Angle = 0.0;
    p.SystemVoltage.Re = 340.0;
    p.SystemVoltage.Im = 0.0;
}

namespace {

double ParallelStep(double total, double value)
{
    // A total of 0 means no step has been added yet. Steps of 1500 and 900 ohms give 1350000 /
    // 2400 = 562.5 ohms.
    return total == 0.0 ? value : total * value / (total + value);
}

// A whole number text as the entry holds it: digits with at most one point.
bool ParseEntry(std::string_view text, double& value)
{
    if (text.empty()) return false;
    int points = 0;
    int digits = 0;
    // Signs, exponents and words such as inf are refused here, because from_chars would accept
    // some of them.
    for (char c : text) {
        if (c == '.') ++points;
        else if (c >= '0' && c <= '9') ++digits;
        else return false;
    }
    if (points > 1 || digits == 0) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

std::string FormatOneDecimal(double v)
{
    return FormatValue(v, 1);
}

}  // namespace

void ApplyLoadSteps(Plant& p)
{
    double r = 0.0;
    double x = 0.0;
    for (int i = 0; i < 4; ++i) {
        if (p.PLoadClosed[i]) r = ParallelStep(r, p.PLoadOhms[i]);
        if (p.QLoadClosed[i]) x = ParallelStep(x, p.QLoadOhms[i]);
    }
    // If just one kind is switched on, the other stays 0, which UpdateLoadPower reads as no load
    // of that kind.
    if (r == 0.0 && x == 0.0) r = x = kNoLoad;
    p.LoadResistance = r;
    p.LoadReactance = x;
}

bool SystemVoltageKeyAccepted(std::string_view text, char ch)
{
    if (ch >= '0' && ch <= '9') return true;
    if (ch == '.') return text.find('.') == std::string_view::npos;
    return false;
}

SystemVoltageEntry SystemVoltageEditExit(std::string_view text)
{
    double v = 0.0;
    if (!ParseEntry(text, v)) return {std::string(text), kSystemVoltageNotNumberMessage};
    // A number too large for single precision cannot be narrowed; it is far
    // outside the range anyway.
    if (v > static_cast<double>(std::numeric_limits<float>::max()))
        return {"340", kSystemVoltageRangeMessage};
    const double narrowed = static_cast<double>(static_cast<float>(v));
    SystemVoltageEntry e{FormatOneDecimal(narrowed), {}};
    double shown = 0.0;
    ParseEntry(e.Text, shown);
    // The limits apply to the number as shown, so 450.04 becomes 450.0 and passes.
    if (shown > 450.0 || shown < 200.0) {
        e.Text = "340";
        e.Message = kSystemVoltageRangeMessage;
    }
    return e;
}

std::string ApplySystemVoltage(Plant& p, std::string_view text)
{
    double v = 0.0;
    // Only the number format is checked here; the range belongs to SystemVoltageEditExit.
    if (!ParseEntry(text, v)) return kSystemVoltageNotNumberMessage;
    p.SystemVoltage.Magnitude = v;
    p.SystemVoltage.Angle = 0.0;
    p.SystemVoltage.Re = v;
    p.SystemVoltage.Im = 0.0;
    return {};
}

}  // namespace gl
