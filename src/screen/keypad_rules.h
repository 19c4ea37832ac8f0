#pragma once
// What the keys of the numeric keypad do to the number being typed. Kept apart
// from the dialog so every rule can be checked without a window.

#include <cstddef>
#include <string>

#include "core/text.h"

namespace gl {

enum class KeypadKey {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Point,   // "."
    Sign,    // "+/-"
    Clear,   // "清除"
    Cancel,  // "取消"
    Ok,      // "确定"
};

// The faces of the named keys, and the keypad's title: alone, or with the
// name of the field it edits.
inline constexpr const char* kKeypadClearFace = GL_TEXT("清除");
inline constexpr const char* kKeypadCancelFace = GL_TEXT("取消");
inline constexpr const char* kKeypadOkFace = GL_TEXT("确定");
inline constexpr const char* kKeypadTitle = GL_TEXT("数据输入");
inline constexpr const char* kKeypadTitleFor = GL_TEXT("数据输入：%1");

struct KeypadState {
    std::string EntryText = "0";   // the number being typed, as displayed
    bool PointEntered = false;     // a decimal point has been typed
    bool Negative = false;         // the entry carries a leading "-"
    bool Accepted = false;         // closed with "确定"
    double Result = 0.0;           // the confirmed number
};

// Most digits an entry takes. Without a bound a patient student could type a
// number too large for a double and store infinity into a setting; fifteen
// digits are what a double holds exactly and what the display shows.
inline constexpr std::size_t kKeypadMaxDigits = 15;

// The largest magnitude an entry can hold: kKeypadMaxDigits nines.
inline constexpr double kKeypadLargestEntry = 999999999999999.0;

// Whether x is a number the keypad can deliver: finite and no larger in
// magnitude than kKeypadLargestEntry. Whatever else confirms a number for a
// value field (the command line) is held to the same reach.
bool KeypadCanEnter(double x);

KeypadKey DigitKey(int d);

// Applies one key. Returns true when the key closes the keypad ("确定" or
// "取消").
bool PressKey(KeypadState& s, KeypadKey key);

// Takes the last character typed back (the keyboard's Backspace): a point
// taken back may be typed again, a sign left alone goes with the last digit,
// and an entry with nothing left shows "0" again.
void EraseLastKey(KeypadState& s);

// The entry read as a decimal number with "." as separator, whatever the
// locale; a trailing point reads as the integer part.
double ParseEntry(const std::string& text);

}  // namespace gl
