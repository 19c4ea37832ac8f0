#pragma once
// Every quantity of the plant state reachable by its name, for the scenario
// runner, traces and tests: "GeneratorSpeed", "T_TSRUNDATA.SpeedSetpoint",
// "GenBus.Phase[A].Magnitude", "PLoadClosed[0]".

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/phasor.h"
#include "core/desk_data.h"

namespace gl {

// Enum: an enumeration read and written as its integer, like Int32.
enum class QuantityKind { Double, Int32, UInt32, Bool, Text, Colour, Enum };

// How the registry reads and writes an enumeration of one type as its integer.
struct EnumAccess {
    int32_t (*Read)(const void* object);
    void (*Write)(void* object, int32_t value);
};

template <typename E>
inline constexpr EnumAccess kEnumAccess{
    [](const void* object) { return static_cast<int32_t>(*static_cast<const E*>(object)); },
    [](void* object, int32_t value) { *static_cast<E*>(object) = static_cast<E>(value); },
};

struct QuantityRef {
    QuantityKind Kind = QuantityKind::Double;
    void* Pointer = nullptr;
    const EnumAccess* Enum = nullptr;  // Kind Enum only
};

class QuantityRegistry {
public:
    void Add(std::string name, double& v) { Put(std::move(name), QuantityKind::Double, &v); }
    void Add(std::string name, int32_t& v) { Put(std::move(name), QuantityKind::Int32, &v); }
    void Add(std::string name, uint32_t& v) { Put(std::move(name), QuantityKind::UInt32, &v); }
    void Add(std::string name, bool& v) { Put(std::move(name), QuantityKind::Bool, &v); }
    void Add(std::string name, std::string& v) { Put(std::move(name), QuantityKind::Text, &v); }
    void Add(std::string name, DeskColour& v) { Put(std::move(name), QuantityKind::Colour, &v); }
    // Any other enumeration on 32-bit integers: shown, compared and set as its
    // integer ("NetworkMode=4"), every value of the integer accepted.
    template <typename E>
        requires std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, int32_t>
    void Add(std::string name, E& v)
    {
        Put(std::move(name), QuantityKind::Enum, &v, &kEnumAccess<E>);
    }

    // name.Magnitude, name.Angle, name.Re, name.Im
    void AddPhasor(const std::string& name, PHASOR& p);
    // name[A] .. name[C] phasors
    void AddPhasor3(const std::string& name, PHASOR (&p)[3]);
    // name[0] .. name[n-1]
    template <typename T, std::size_t N>
    void AddArray(const std::string& name, T (&a)[N])
    {
        for (std::size_t i = 0; i < N; ++i) Add(name + "[" + std::to_string(i) + "]", a[i]);
    }

    const QuantityRef* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    std::size_t Size() const { return entries_.size(); }

private:
    void Put(std::string name, QuantityKind kind, void* p, const EnumAccess* access = nullptr);
    std::map<std::string, QuantityRef, std::less<>> entries_;
};

// Value as a number (booleans 0/1, colours their index, enumerations their
// integer); nullopt for texts.
std::optional<double> ReadNumber(const QuantityRef& q);
// The value as a scenario prints it: doubles with 17 significant digits,
// integers, enumerations and booleans as integers, texts in double quotes, colours by name.
std::string FormatQuantity(const QuantityRef& q);
// Writes a value given as scenario text; false when the text does not fit the kind.
bool WriteQuantity(const QuantityRef& q, std::string_view text);

const char* DeskColourName(DeskColour c);

}  // namespace gl
