/*
 * Turns keypad keys into edits of the text in a KeypadState and parses that text into Result when
 * Ok is pressed. PressKey and EraseLastKey share the state and must keep PointEntered and Negative
 * in step with EntryText, because later keys decide by those flags.
 */
#include "screen/keypad_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace gl {

namespace {

std::size_t DigitCount(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }));
}

}  // namespace

KeypadKey DigitKey(int d)
{
    return static_cast<KeypadKey>(static_cast<int>(KeypadKey::Digit0) + d);
}

bool KeypadCanEnter(double x)
{
    return std::isfinite(x) && std::fabs(x) <= kKeypadLargestEntry;
}

double ParseEntry(const std::string& text)
{
    double x = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto r = std::from_chars(first, last, x);
    // Text that does not parse, or a number out of range, counts as 0. The end position is not
    // checked, so "12." gives 12.
    if (r.ec != std::errc()) return 0.0;
    return x;
}

bool PressKey(KeypadState& s, KeypadKey key)
{
    switch (key) {
    case KeypadKey::Point:
        if (!s.PointEntered) {
            s.EntryText += '.';
            s.PointEntered = true;
        }
        return false;
    case KeypadKey::Sign:
        // A lone "0" takes no sign, but "0." does and becomes "-0.".
        if (s.EntryText == "0") return false;
        if (s.Negative) {
            s.EntryText.erase(0, 1);
            s.Negative = false;
        } else {
            s.EntryText = "-" + s.EntryText;
            s.Negative = true;
        }
        return false;
    case KeypadKey::Clear:
        s = KeypadState{};
        return false;
    case KeypadKey::Cancel:
        s.Accepted = false;
        return true;
    case KeypadKey::Ok:
        s.Accepted = true;
        s.Result = ParseEntry(s.EntryText);
        return true;
    default: {
        const char d = static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(KeypadKey::Digit0)));
        // The first digit replaces the lone zero. The limit counts digits alone, so "-0.5" uses
        // two places.
        if (s.EntryText == "0")
            s.EntryText = std::string(1, d);
        else if (DigitCount(s.EntryText) < kKeypadMaxDigits)
            s.EntryText += d;
        return false;
    }
    }
}

void EraseLastKey(KeypadState& s)
{
    if (s.EntryText.empty() || s.EntryText == "0") {
        s.EntryText = "0";
        return;
    }
    if (s.EntryText.back() == '.') s.PointEntered = false;
    s.EntryText.pop_back();
    // Erasing "-5" leaves "-", which becomes "0". Negative must be cleared too, or the next Sign
    // key would erase a digit instead of adding the minus.
    if (s.EntryText.empty() || s.EntryText == "-") {
        s.EntryText = "0";
        s.Negative = false;
    }
}

}  // namespace gl
