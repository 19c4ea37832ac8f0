// The number entries a student types on: the keypad's keys, the
// infinite-bus box, and the screens' value formatting. Whatever is typed, a
// keypad result is a finite number of at most fifteen digits, the box never
// stores a voltage outside its range, and every value formats to a bounded
// text that reads back close to the value.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/format_value.h"
#include "core/plant_state.h"
#include "fuzz_check.h"
#include "plant/loads.h"
#include "screen/keypad_rules.h"
#include "sim/simulation.h"

namespace {

std::size_t DigitCount(const std::string& text)
{
    std::size_t n = 0;
    for (char c : text) n += (c >= '0' && c <= '9');
    return n;
}

void KeypadRun(const uint8_t* data, size_t size)
{
    gl::KeypadState s;
    for (size_t i = 0; i < size; ++i) {
        const int k = data[i] % 15;
        const gl::KeypadKey key = k < 10 ? gl::DigitKey(k) : static_cast<gl::KeypadKey>(k);
        const bool closed = gl::PressKey(s, key);
        FUZZ_CHECK(DigitCount(s.EntryText) <= gl::kKeypadMaxDigits);
        if (closed) break;
    }
    FUZZ_CHECK(std::isfinite(s.Result));
    FUZZ_CHECK(std::isfinite(gl::ParseEntry(s.EntryText)));
}

void SystemVoltageRun(const uint8_t* data, size_t size)
{
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        const char ch = static_cast<char>(data[i]);
        if (gl::SystemVoltageKeyAccepted(text, ch)) text += ch;
    }
    for (char c : text) FUZZ_CHECK((c >= '0' && c <= '9') || c == '.');
    const gl::SystemVoltageEntry left = gl::SystemVoltageEditExit(text);

    static gl::Plant* plant = [] {
        auto* p = new gl::Plant;
        gl::StartUp(*p);
        return p;
    }();
    const double before = plant->SystemVoltage.Magnitude;
    const std::string message = gl::ApplySystemVoltage(*plant, left.Text);
    const double v = plant->SystemVoltage.Magnitude;
    FUZZ_CHECK(std::isfinite(v));
    FUZZ_CHECK(message.empty() ? (v >= 200.0 && v <= 450.0) : v == before);
}

void FormatRun(const uint8_t* data, size_t size)
{
    if (size < sizeof(double) + 1) return;
    double x;
    std::memcpy(&x, data, sizeof x);
    const unsigned decimals = data[sizeof x] % 6;
    const std::string text = gl::FormatValue(x, decimals);
    if (decimals > 4) {
        FUZZ_CHECK(text.empty());
        return;
    }
    FUZZ_CHECK(text.size() < 330);
    if (!std::isfinite(x) || std::fabs(x) > 1e15) return;
    const double back = std::strtod(text.c_str(), nullptr);
    const double step = decimals == 0 ? 1.0 : std::pow(10.0, -static_cast<double>(decimals));
    FUZZ_CHECK(std::fabs(back - x) <= step * (1.0 + 1e-9) + std::fabs(x) * 1e-14);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    switch (data[0] % 3) {
    case 0: KeypadRun(data + 1, size - 1); break;
    case 1: SystemVoltageRun(data + 1, size - 1); break;
    default: FormatRun(data + 1, size - 1); break;
    }
    return 0;
}
