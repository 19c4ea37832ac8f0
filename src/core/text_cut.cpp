/*
 * Counts characters by their first bytes, so a cut falls between two UTF-8 characters.
 */
#include "core/text_cut.h"

namespace gl {

std::string CutText(std::string_view text, std::size_t maxCharacters)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a UTF-8 character
        // Reached only when a further character starts: with a limit of 2, "abc" becomes "ab…" and
        // "ab" stays whole.
        if (characters == maxCharacters) return std::string(text.substr(0, i)) + "…";
        ++characters;
    }
    return std::string(text);
}

}  // namespace gl
