/*
 * Fills numbered patterns in a single pass, so a %1 inside an inserted value stays literal.
 */
#include "core/text.h"

#include <cstddef>

namespace gl {

std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // With two arguments, %3 gives n = 2, fails here, and its % is copied below.
            if (n < args.size()) {
                out.append(*(args.begin() + n));
                // The loop's own increment then passes the digit.
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace gl
