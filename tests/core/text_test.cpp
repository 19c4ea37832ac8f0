#include "core/text.h"

#include <gtest/gtest.h>

namespace gl {
namespace {

struct FillCase {
    const char* Pattern;
    const char* First;
    const char* Second;   // nullptr: one argument only
    const char* Expected;
};

TEST(FillText, ReplacesNumberedArgumentsAndLeavesEverythingElse)
{
    const FillCase cases[] = {
        {"无法打开 %1", "a.db", nullptr, "无法打开 a.db"},
        {"%2 在 %1 之前", "甲", "乙", "乙 在 甲 之前"},
        {"%1%1", "x", nullptr, "xx"},
        {"第 %3 项", "a", "b", "第 %3 项"},            // no third argument
        {"第 %2 项", "a", nullptr, "第 %2 项"},
        {"100% 完成 %a %", "x", nullptr, "100% 完成 %a %"},  // a % without a number
        {"%0 %1", "x", nullptr, "%0 x"},
        {"%1", "带 %2 的值", "不替换", "带 %2 的值"},   // a value is not filled again
        {"", "x", nullptr, ""},
    };
    for (const FillCase& c : cases) {
        const std::string filled = c.Second ? FillText(c.Pattern, {c.First, c.Second}) : FillText(c.Pattern, {c.First});
        EXPECT_EQ(filled, c.Expected) << c.Pattern;
    }
}

}  // namespace
}  // namespace gl
