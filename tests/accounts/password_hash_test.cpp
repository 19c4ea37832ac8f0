/*
 * Checks that PasswordMatches handles both forms a stored password can take: the Argon2id text
 * made by HashPassword, and plain text that IsPasswordHash does not recognise as a hash. In both
 * forms a match has to be exact, down to case and trailing spaces.
 */
#include <gtest/gtest.h>

#include "accounts/password_hash.h"

namespace gl {
namespace {

TEST(PasswordHash, HashIsArgon2idAndVerifiesOnlyItsPassword)
{
    const std::string hash = HashPassword("秘密 pass");
    ASSERT_TRUE(hash.starts_with("$argon2id$")) << hash;
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_TRUE(PasswordMatches(hash, "秘密 pass"));
    EXPECT_FALSE(PasswordMatches(hash, "秘密 Pass"));
    EXPECT_FALSE(PasswordMatches(hash, "秘密 pass "));
    EXPECT_FALSE(PasswordMatches(hash, ""));
    // Knowing the stored hash is not knowing the password.
    EXPECT_FALSE(PasswordMatches(hash, hash));
    // Salted: the same password never gives the same text twice.
    EXPECT_NE(hash, HashPassword("秘密 pass"));
}

TEST(PasswordHash, PlainTextRowsCompareExactly)
{
    struct Case {
        const char* stored;
        const char* typed;
        bool match;
    };
    // In UTF-8 "密" is the first three bytes of the six in "密码", so that row checks that a prefix
    // does not match, as "abc12" does for ASCII.
    const Case cases[] = {
        {"abc123", "abc123", true},  {"abc123", "ABC123", false}, {"abc123", "abc12", false},
        {"abc123", "abc1234", false}, {"", "", true},               {"", " ", false},
        {"密码", "密码", true},       {"密码", "密", false},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(IsPasswordHash(c.stored));
        EXPECT_EQ(PasswordMatches(c.stored, c.typed), c.match) << c.stored << " / " << c.typed;
    }
}

TEST(PasswordHash, EmptyPasswordCanBeHashed)
{
    const std::string hash = HashPassword("");
    ASSERT_TRUE(IsPasswordHash(hash));
    EXPECT_TRUE(PasswordMatches(hash, ""));
    EXPECT_FALSE(PasswordMatches(hash, "x"));
}

}  // namespace
}  // namespace gl
