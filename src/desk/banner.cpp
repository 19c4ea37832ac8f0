#include "desk/banner.h"

#include <algorithm>

namespace gl {

namespace {

// Length of the UTF-8 sequence starting with byte b (1 for a stray byte).
size_t SequenceLength(unsigned char b)
{
    if (b >= 0xF0 && b < 0xF8) return 4;
    if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
    if (b >= 0xC0) return 2;
    return 1;
}

char32_t Decode(std::string_view s)
{
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    switch (s.size()) {
    case 2: return char32_t((b(0) & 0x1F) << 6 | (b(1) & 0x3F));
    case 3: return char32_t((b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
    case 4: return char32_t((b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F));
    default: return char32_t(b(0));
    }
}

}  // namespace

int BannerCellWidth(char32_t c)
{
    // CJK radicals to the end of the compatibility forms, the fullwidth forms
    // (without the halfwidth ones), Hangul, and the supplementary ideographs.
    if (c >= 0x1100 && c <= 0x115F) return 2;
    if (c >= 0x2E80 && c <= 0xA4CF) return 2;
    if (c >= 0xAC00 && c <= 0xD7A3) return 2;
    if (c >= 0xF900 && c <= 0xFAFF) return 2;
    if (c >= 0xFE30 && c <= 0xFE4F) return 2;
    if (c >= 0xFF00 && c <= 0xFF60) return 2;
    if (c >= 0xFFE0 && c <= 0xFFE6) return 2;
    if (c >= 0x20000 && c <= 0x3FFFD) return 2;
    return 1;
}

StatusBanner::StatusBanner(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string_view piece = text.substr(i, n);
        i += n;
        const char32_t c = Decode(piece);
        if (c < 0x20 || c == 0x7F) continue;   // a banner is one line
        if (BannerCellWidth(c) == 2) {
            cells_.push_back({std::string(piece), Half::Lead});
            cells_.push_back({std::string(), Half::Trail});
        } else {
            cells_.push_back({std::string(piece), Half::Narrow});
        }
    }
    size_t total = std::max<size_t>(kBannerCells, cells_.size() + kBannerMinPadding);
    if (total % 2 != 0) ++total;
    cells_.resize(total, Cell{" ", Half::Narrow});
}

std::string StatusBanner::Text() const
{
    std::string out;
    const size_t n = cells_.size();
    for (size_t i = 0; i < n; ++i) {
        const Cell& c = cells_[i];
        switch (c.Kind) {
        case Half::Narrow: out += c.Piece; break;
        case Half::Lead:
            // Its trail went round to the front.
            if (i + 1 < n && cells_[i + 1].Kind == Half::Trail) out += c.Piece;
            else out += ' ';
            break;
        case Half::Trail:
            if (i == 0) out += ' ';   // its lead is at the far end
            break;
        }
    }
    return out;
}

void StatusBanner::Rotate()
{
    std::rotate(cells_.rbegin(), cells_.rbegin() + 2, cells_.rend());
}

}  // namespace gl
