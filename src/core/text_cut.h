#pragma once
// Text quoted in a message is cut, so that a message stays a line whatever
// a script or a file holds.

#include <cstddef>
#include <string>
#include <string_view>

namespace gl {

// The characters a message quotes of a word or a field at most.
inline constexpr std::size_t kMessageQuoteCharacters = 40;

// text as a message quotes it: whole when it has at most maxCharacters
// UTF-8 characters, else its first maxCharacters characters and "…". A cut
// never splits a character.
std::string CutText(std::string_view text, std::size_t maxCharacters = kMessageQuoteCharacters);

}  // namespace gl
