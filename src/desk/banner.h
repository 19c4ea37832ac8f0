#pragma once
// The status bar's scrolling banner: a line of text followed by spaces in a
// buffer of character cells, rotated right by two cells a second. A Chinese
// character takes two cells, a Latin letter or a space one, so the line
// scrolls by one Chinese character (or two letters) a tick and comes back to
// where it started after (cells / 2) ticks: 65 for the standard buffer of
// 130 cells.

#include <string>
#include <string_view>
#include <vector>

namespace gl {

inline constexpr int kBannerCells = 130;         // the standard buffer
inline constexpr int kBannerMinPadding = 67;     // spaces after the text at least

class StatusBanner {
public:
    // text is UTF-8. The buffer holds it, then spaces up to 130 cells; a
    // longer text keeps at least 67 spaces behind it, in an even number of
    // cells.
    explicit StatusBanner(std::string_view text);

    // The buffer as shown: UTF-8, one space for each half of a wide
    // character that the rotation has split across the buffer's ends.
    std::string Text() const;
    // RotateBanner: the last two cells move to the front.
    void Rotate();
    int Cells() const { return static_cast<int>(cells_.size()); }

private:
    enum class Half { Narrow, Lead, Trail };
    struct Cell {
        std::string Piece;   // the character's UTF-8 bytes; empty for a trail cell
        Half Kind = Half::Narrow;
    };
    std::vector<Cell> cells_;
};

// Cells a character takes on the banner: 2 for East Asian wide characters.
int BannerCellWidth(char32_t c);

}  // namespace gl
