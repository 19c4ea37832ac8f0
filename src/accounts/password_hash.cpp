#include "accounts/password_hash.h"

#include <array>
#include <cstdlib>
#include <mutex>

#include <sodium.h>

namespace gl {

namespace {

void InitSodium()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) std::abort();  // no usable random source: nothing can be hashed safely
    });
}

// Both sides are reduced to a fixed-length digest first so that neither the
// comparison time nor an early exit tells how much of a plain password was right.
std::array<unsigned char, crypto_generichash_BYTES> Digest(const std::string& text)
{
    std::array<unsigned char, crypto_generichash_BYTES> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       nullptr, 0);
    return out;
}

}  // namespace

std::string HashPassword(const std::string& password)
{
    InitSodium();
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return std::string(out.data());
}

bool IsPasswordHash(const std::string& stored)
{
    return stored.starts_with("$argon2id$") || stored.starts_with("$argon2i$");
}

bool PasswordMatches(const std::string& stored, const std::string& typed)
{
    InitSodium();
    if (IsPasswordHash(stored))
        return crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
    const auto a = Digest(stored);
    const auto b = Digest(typed);
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace gl
