/*
 * Checks the scrolling status banner, a ring of cells in which a Chinese character takes two cells
 * and a letter one. Each Rotate moves the text right by two cells, so the banner repeats after
 * half its cell count. Text() returns UTF-8, where a Chinese character is three bytes, so lengths
 * in these tests are bytes while Cells counts columns.
 */
#include "desk/banner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace gl {
namespace {

struct BannerCase {
    const char* Text;
    int Cells;   // buffer length, so the banner comes back after Cells / 2 ticks
};

// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BannerCase& c)
{
    return os << c.Cells << " cells";
}

class BannerRotation : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerRotation, ComesBackToItsStartAfterHalfItsCellsAndNotBefore)
{
    const BannerCase c = GetParam();
    StatusBanner b(c.Text);
    ASSERT_EQ(b.Cells(), c.Cells);
    const std::string start = b.Text();
    // Stops one tick short of the full turn: 130 cells give 64 ticks that must differ from the
    // start, and the 65th, made after the loop, must match it.
    for (int tick = 1; tick < c.Cells / 2; ++tick) {
        b.Rotate();
        ASSERT_NE(b.Text(), start) << "tick " << tick;
    }
    b.Rotate();
    EXPECT_EQ(b.Text(), start);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BannerRotation,
    ::testing::Values(BannerCase{"感谢使用 GensetLab 发电机组自动化实验仿真系统", 130},
                      BannerCase{"Thanks", 130},
                      // 70 Chinese characters: 140 cells of text and 67 spaces, made even.
                      BannerCase{"实验实验实验实验实验实验实验实验实验实验实验实验实验实验实验实验实验实验实验实验"
                                 "实验实验实验实验实验实验实验实验实验实验实验实验实验实验实验",
                                 208}));

TEST(Banner, ScrollsRightByOneChineseCharacterOrTwoLetters)
{
    StatusBanner b("发电Ab");
    EXPECT_EQ(b.Text().substr(0, 8), "发电Ab");
    b.Rotate();
    // Two spaces and the 8 bytes of the text make 10; the next tick adds two more spaces, hence
    // 12.
    EXPECT_EQ(b.Text().substr(0, 10), "  发电Ab");
    b.Rotate();
    EXPECT_EQ(b.Text().substr(0, 12), "    发电Ab");
}

TEST(Banner, AWideCharacterSplitAcrossTheEndsShowsAsTwoHalfSpaces)
{
    // "a" puts the character's halves at cells 1 and 2; 64 ticks move them to
    // cells 129 and 0.
    StatusBanner b("a中");
    for (int i = 0; i < 64; ++i) b.Rotate();
    const std::string t = b.Text();
    EXPECT_EQ(t.find("中"), std::string::npos);
    EXPECT_EQ(t.front(), ' ');
    EXPECT_EQ(t.back(), ' ');
    EXPECT_EQ(t.size(), 130u) << "128 narrow cells and the two half spaces";
    EXPECT_NE(t.find('a'), std::string::npos);
    b.Rotate();
    EXPECT_EQ(b.Text().substr(0, 4), "a中") << "whole again one tick later";
}

TEST(Banner, ControlCharactersDoNotBreakTheLine)
{
    StatusBanner b("感谢\n使用\t!");
    // Four characters of 3 bytes and the exclamation mark make 13 bytes, so the newline and the
    // tab are dropped and not replaced by spaces.
    EXPECT_EQ(b.Text().substr(0, 13), "感谢使用!");
    EXPECT_EQ(b.Text().find('\n'), std::string::npos);
}

}  // namespace
}  // namespace gl
