/*
 * Keeps a map from names to typed pointers and converts the values behind them to and from numbers
 * and scenario text. Find hands out a QuantityRef, on which ReadNumber, FormatQuantity and
 * WriteQuantity then work without the registry. The values are not copied, so each registered
 * object must stay at its address as long as its entry is used.
 */
#include "core/registry.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace gl {

void QuantityRegistry::Put(std::string name, QuantityKind kind, void* p, const EnumAccess* access)
{
    auto [it, inserted] = entries_.emplace(std::move(name), QuantityRef{kind, p, access});
    // The message takes the name from it->first, because name may have been moved from; the first
    // entry stays as it was.
    if (!inserted) throw std::logic_error("quantity registered twice: " + it->first);
}

// The four names point at separate doubles: setting Magnitude through WriteQuantity leaves Re and
// Im as they are.
void QuantityRegistry::AddPhasor(const std::string& name, PHASOR& p)
{
    Add(name + ".Magnitude", p.Magnitude);
    Add(name + ".Angle", p.Angle);
    Add(name + ".Re", p.Re);
    Add(name + ".Im", p.Im);
}

void QuantityRegistry::AddPhasor3(const std::string& name, PHASOR (&p)[3])
{
    static const char* const kPhase[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) AddPhasor(name + "[" + kPhase[i] + "]", p[i]);
}

// Map nodes do not move, so the returned pointer stays valid when more names are added.
const QuantityRef* QuantityRegistry::Find(std::string_view name) const
{
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> QuantityRegistry::Names() const
{
    std::vector<std::string> names;
    names.reserve(entries_.size());
    // The names come in the map's order, not in that of registration: "a[10]" stands before
    // "a[2]".
    for (const auto& [name, ref] : entries_) names.push_back(name);
    return names;
}

const char* DeskColourName(DeskColour c)
{
    switch (c) {
    case DeskColour::MoneyGreen: return "clMoneyGreen";
    case DeskColour::Lime: return "clLime";
    case DeskColour::Red: return "clRed";
    }
    return "?";
}

std::optional<double> ReadNumber(const QuantityRef& q)
{
    switch (q.Kind) {
    case QuantityKind::Double: return *static_cast<double*>(q.Pointer);
    case QuantityKind::Int32: return *static_cast<int32_t*>(q.Pointer);
    case QuantityKind::UInt32: return *static_cast<uint32_t*>(q.Pointer);
    case QuantityKind::Bool: return *static_cast<bool*>(q.Pointer) ? 1.0 : 0.0;
    case QuantityKind::Colour: return static_cast<double>(*static_cast<DeskColour*>(q.Pointer));
    case QuantityKind::Enum: return q.Enum->Read(q.Pointer);
    case QuantityKind::Text: return std::nullopt;
    }
    return std::nullopt;
}

std::string FormatQuantity(const QuantityRef& q)
{
    char buf[64];
    switch (q.Kind) {
    case QuantityKind::Double:
        // 17 digits let a finite double be read back to the same value: 0.1 is written as
        // 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", *static_cast<double*>(q.Pointer));
        return buf;
    case QuantityKind::Int32: return std::to_string(*static_cast<int32_t*>(q.Pointer));
    case QuantityKind::UInt32: return std::to_string(*static_cast<uint32_t*>(q.Pointer));
    case QuantityKind::Bool: return *static_cast<bool*>(q.Pointer) ? "1" : "0";
    case QuantityKind::Text: return "\"" + *static_cast<std::string*>(q.Pointer) + "\"";
    case QuantityKind::Colour: return DeskColourName(*static_cast<DeskColour*>(q.Pointer));
    case QuantityKind::Enum: return std::to_string(q.Enum->Read(q.Pointer));
    }
    return {};
}

namespace {

bool FitsInt32(double v) { return v == std::trunc(v) && v >= INT32_MIN && v <= INT32_MAX; }

bool ParseDouble(std::string_view text, double& out)
{
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    // The whole text must be used up, so "5x" fails; isfinite turns away "inf" and "nan", which
    // from_chars accepts.
    return ec == std::errc() && ptr == last && std::isfinite(out);
}

}  // namespace

// The object is changed only when the result is true, as the checks of a kind come before its
// write.
bool WriteQuantity(const QuantityRef& q, std::string_view text)
{
    if (q.Kind == QuantityKind::Text) {
        std::string s(text);
        // Takes off the pair of quotes FormatQuantity puts on; the size test keeps a lone quote
        // from counting as both ends.
        if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
        *static_cast<std::string*>(q.Pointer) = s;
        return true;
    }
    if (q.Kind == QuantityKind::Colour) {
        // A colour has to be in this list to be set; a name in DeskColourName alone only lets it
        // be printed.
        for (DeskColour c : {DeskColour::MoneyGreen, DeskColour::Lime, DeskColour::Red}) {
            if (text == DeskColourName(c)) {
                *static_cast<DeskColour*>(q.Pointer) = c;
                return true;
            }
        }
        return false;
    }
    double v = 0.0;
    if (!ParseDouble(text, v)) return false;
    switch (q.Kind) {
    case QuantityKind::Double: *static_cast<double*>(q.Pointer) = v; return true;
    case QuantityKind::Int32:
        if (!FitsInt32(v)) return false;
        *static_cast<int32_t*>(q.Pointer) = static_cast<int32_t>(v);
        return true;
    case QuantityKind::Enum:
        if (!FitsInt32(v)) return false;
        q.Enum->Write(q.Pointer, static_cast<int32_t>(v));
        return true;
    case QuantityKind::UInt32:
        if (v != std::trunc(v) || v < 0 || v > UINT32_MAX) return false;
        *static_cast<uint32_t*>(q.Pointer) = static_cast<uint32_t>(v);
        return true;
    case QuantityKind::Bool:
        if (v != 0.0 && v != 1.0) return false;
        *static_cast<bool*>(q.Pointer) = (v == 1.0);
        return true;
    default: return false;
    }
}

}  // namespace gl
