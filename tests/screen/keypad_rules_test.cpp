/*
 * Feeds key sequences to a fresh KeypadState through PressKey and EraseLastKey, then compares the
 * text, the flags and the result with tables of expected values. The state grows key by key, so a
 * case depends on the order of its keys, and Result keeps its starting zero until Ok parses the
 * text. Tests after the tables cover the parser alone, the digit limit and the range
 * KeypadCanEnter accepts, which has to match what the keys can build.
 */
#include "screen/keypad_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace gl {
namespace {

using K = KeypadKey;

struct KeyCase {
    const char* Name;
    std::vector<K> Keys;
    std::string Display;
    // What the last PressKey returned: true after Ok or Cancel, false for an empty key list.
    bool Closed;
    bool Accepted;
    double Result;
};

// Named in test output by the case's name, not by its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Name; }

class KeypadRules : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeypadRules, KeysBuildTheEntry)
{
    const KeyCase& c = GetParam();
    KeypadState s;
    bool closed = false;
    for (K k : c.Keys) {
        // A key listed after Ok or Cancel is a mistake in the table, so the test ends here instead
        // of checking a state no open pad could reach.
        ASSERT_FALSE(closed) << "a key after the pad closed";
        closed = PressKey(s, k);
    }
    EXPECT_EQ(s.EntryText, c.Display);
    EXPECT_EQ(closed, c.Closed);
    EXPECT_EQ(s.Accepted, c.Accepted);
    EXPECT_DOUBLE_EQ(s.Result, c.Result);
    // The flags must agree with the text: "-0.5" needs both set, while Sign pressed on a bare "0"
    // must leave Negative false.
    EXPECT_EQ(s.Negative, !s.EntryText.empty() && s.EntryText[0] == '-');
    EXPECT_EQ(s.PointEntered, s.EntryText.find('.') != std::string::npos);
}

const K d0 = K::Digit0, d1 = K::Digit1, d2 = K::Digit2, d3 = K::Digit3, d4 = K::Digit4, d5 = K::Digit5,
        d7 = K::Digit7, d9 = K::Digit9;

// Sign is ignored on "0" but not on "0.": Point, Sign, 5 goes "0.", "-0.", "-0.5". EntryIsBounded
// presses more nines than fit and keeps fifteen; the surplus keys are dropped without an error and
// Ok still accepts the entry.
INSTANTIATE_TEST_SUITE_P(
    Table, KeypadRules,
    ::testing::Values(
        KeyCase{"StartsAtZero", {}, "0", false, false, 0.0},
        KeyCase{"TwelveAndAHalf", {d1, d2, K::Point, d5, K::Ok}, "12.5", true, true, 12.5},
        KeyCase{"PointFirst", {K::Point, d5}, "0.5", false, false, 0.0},
        KeyCase{"LoneZeroReplaced", {d0, d0, d7}, "7", false, false, 0.0},
        KeyCase{"SignOnZeroDoesNothing", {K::Sign}, "0", false, false, 0.0},
        KeyCase{"SignTwiceRestores", {d5, K::Sign, K::Sign}, "5", false, false, 0.0},
        KeyCase{"SignStaysInFront", {d3, K::Sign, d4}, "-34", false, false, 0.0},
        KeyCase{"NegativeConfirmed", {d3, K::Sign, d4, K::Ok}, "-34", true, true, -34.0},
        KeyCase{"SecondPointIgnored", {d1, K::Point, K::Point, d2}, "1.2", false, false, 0.0},
        KeyCase{"ClearThenOk", {d9, K::Point, d1, K::Sign, K::Clear, K::Ok}, "0", true, true, 0.0},
        KeyCase{"ClearResetsPointAndSign", {d1, K::Point, K::Sign, K::Clear, d2, K::Point, d5}, "2.5", false, false,
                0.0},
        KeyCase{"TrailingPointReadsAsInteger", {d4, d2, K::Point, K::Ok}, "42.", true, true, 42.0},
        KeyCase{"PointAloneReadsAsZero", {K::Point, K::Ok}, "0.", true, true, 0.0},
        KeyCase{"ZeroPointAppends", {K::Point, d0, d7, K::Ok}, "0.07", true, true, 0.07},
        KeyCase{"SignOnZeroPointAppliesSign", {K::Point, K::Sign, d5, K::Ok}, "-0.5", true, true, -0.5},
        KeyCase{"CancelKeepsNothing", {d1, d2, K::Cancel}, "12", true, false, 0.0},
        KeyCase{"EntryIsBounded",
                {d9, d9, d9, d9, d9, d9, d9, d9, d9, d9, d9, d9, d9, d9, d9, d9, d9, d9, d9, d9, K::Ok},
                "999999999999999", true, true, 999999999999999.0}),
    [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.Name); });

// Backspace (EraseLastKey) between keys: the display, and that what follows
// still obeys the keys' rules.
struct EraseCase {
    const char* Name;
    std::vector<K> Before;
    int Erases;
    std::vector<K> After;
    std::string Display;
};
void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.Name; }

class KeypadErase : public ::testing::TestWithParam<EraseCase> {};

TEST_P(KeypadErase, TakesTheLastKeyBack)
{
    const EraseCase& c = GetParam();
    KeypadState s;
    // The return value can be ignored because no case here presses Ok or Cancel.
    for (K k : c.Before) PressKey(s, k);
    for (int i = 0; i < c.Erases; ++i) EraseLastKey(s);
    for (K k : c.After) PressKey(s, k);
    EXPECT_EQ(s.EntryText, c.Display);
    // Index 0 of an empty std::string reads as the null character, so this needs no check for
    // empty text.
    EXPECT_EQ(s.Negative, s.EntryText[0] == '-');
    EXPECT_EQ(s.PointEntered, s.EntryText.find('.') != std::string::npos);
    EXPECT_FALSE(s.Accepted);
}

// Erasing must also undo the flags. "1." becomes "1", and a second Point works only if
// PointEntered was cleared. "-5" loses digit and sign together and becomes "0", on which the next
// Sign does nothing; "-34" becomes "-3" and keeps its sign for the 9 that follows.
INSTANTIATE_TEST_SUITE_P(
    Table, KeypadErase,
    ::testing::Values(
        EraseCase{"LastDigit", {d1, d2, d3}, 1, {}, "12"},
        EraseCase{"OnZeroStaysZero", {}, 3, {}, "0"},
        EraseCase{"AllDigitsLeaveZero", {d4, d2}, 2, {d7}, "7"},
        EraseCase{"PointMayBeTypedAgain", {d1, K::Point}, 1, {d2, K::Point, d5}, "12.5"},
        EraseCase{"DigitAfterPointKeepsThePoint", {d1, K::Point, d5}, 1, {K::Point, d7}, "1.7"},
        EraseCase{"SignGoesWithTheLastDigit", {d5, K::Sign}, 1, {K::Sign}, "0"},
        EraseCase{"SignStaysWhileDigitsRemain", {d3, K::Sign, d4}, 1, {d9}, "-39"},
        EraseCase{"SignMayBeTakenOffAfter", {d3, d4, K::Sign}, 1, {K::Sign}, "3"}),
    [](const ::testing::TestParamInfo<EraseCase>& i) { return std::string(i.param.Name); });

TEST(KeypadParse, ReadsWithPointWhateverTheLocale)
{
    EXPECT_DOUBLE_EQ(ParseEntry("-12.25"), -12.25);
    EXPECT_DOUBLE_EQ(ParseEntry("3."), 3.0);
    EXPECT_DOUBLE_EQ(ParseEntry("0"), 0.0);
}

// The limit counts digits, not characters: after fifteen eights the sign and the point still go
// in, making seventeen characters, and the final 1 is dropped.
TEST(KeypadRulesBound, SignAndPointStillWorkAtFullLength)
{
    KeypadState s;
    for (size_t i = 0; i < kKeypadMaxDigits + 3; ++i) PressKey(s, K::Digit8);
    PressKey(s, K::Sign);
    PressKey(s, K::Point);
    PressKey(s, K::Digit1);
    EXPECT_EQ(s.EntryText, "-" + std::string(kKeypadMaxDigits, '8') + ".");
    PressKey(s, K::Ok);
    EXPECT_TRUE(std::isfinite(s.Result));
    EXPECT_DOUBLE_EQ(s.Result, -888888888888888.0);
}

TEST(KeypadReach, WhatAnEntryCanHoldAndNoMore)
{
    // The longest entry the keys build is the largest number an edit from
    // elsewhere may bring.
    KeypadState s;
    for (size_t i = 0; i < kKeypadMaxDigits + 2; ++i) PressKey(s, K::Digit9);
    PressKey(s, K::Sign);
    PressKey(s, K::Ok);
    // Exact comparison is right here, because a double holds every fifteen-digit integer without
    // rounding.
    EXPECT_EQ(s.Result, -kKeypadLargestEntry);
    EXPECT_TRUE(KeypadCanEnter(kKeypadLargestEntry));
    EXPECT_TRUE(KeypadCanEnter(-kKeypadLargestEntry));
    EXPECT_TRUE(KeypadCanEnter(0.0));
    EXPECT_TRUE(KeypadCanEnter(0.07));
    EXPECT_FALSE(KeypadCanEnter(kKeypadLargestEntry + 1.0));
    EXPECT_FALSE(KeypadCanEnter(-1e300));
    EXPECT_FALSE(KeypadCanEnter(std::numeric_limits<double>::infinity()));
    // NaN compares false with everything, so a check that only rejects numbers above the limit
    // would let it through.
    EXPECT_FALSE(KeypadCanEnter(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace gl
