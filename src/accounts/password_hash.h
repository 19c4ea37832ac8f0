#pragma once
// Password storage of the account table. Passwords this system writes are
// argon2id hashes; rows maintained by hand on the server may still hold the
// password as plain text, and those keep working.

#include <string>

namespace gl {

// Returns an argon2id hash string ("$argon2id$..."), or an empty string when
// the hash could not be computed (out of memory).
std::string HashPassword(const std::string& password);

// True when the stored value is a hash this system can verify.
bool IsPasswordHash(const std::string& stored);

// Compares a typed password with a stored value: a hash is verified, a plain
// text is compared in constant time. The empty password matches an empty
// stored value, as a row with no password has always behaved.
bool PasswordMatches(const std::string& stored, const std::string& typed);

}  // namespace gl
