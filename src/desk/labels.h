#pragma once
// The diagram's texts: the 26 captions (meter titles, names of parts of the
// scheme, captions of the device ellipses) and the 14 value labels under the
// meters. Positions are in the diagram's reference frame of 1350 x 610.

#include <array>
#include <string>

#include "core/plant_state.h"
#include "screen/widgets.h"

namespace gl {

inline constexpr int kDeskCaptionCount = 26;
inline constexpr int kDeskValueLabelCount = 14;

// One caption label.
struct WORDSDATA {
    std::string FontName;
    int Top = 0, Left = 0;   // reference frame
    int Color = 0;           // colour value (0 black)
    int FontSize = 0;        // points
    std::string Text;
};

struct DeskLabels {
    std::array<WORDSDATA, kDeskCaptionCount> Words;
    // Top, Left, Color, FontName, FontSize, Decimals, Bound and Shown are
    // used; Shown starts as NaN, which differs from every quantity, so the
    // first refresh writes every label.
    std::array<VALUEDATA, kDeskValueLabelCount> Values;
};

// Fills both tables; the value labels are bound to p's quantities (those the
// meters' value labels print, in meter order).
void BuildDiagramLabels(DeskLabels& labels, Plant& p);

// The value labels' colour, RGB 57 135 0 (colour value 34617).
inline constexpr RGB kValueLabelColour{57, 135, 0};

// Whether value label v must be written: its quantity differs from what it
// showed last (an exact comparison).
bool ValueLabelChanged(const VALUEDATA& v);
// The text a value label shows now; stores the quantity as shown.
std::string TakeValueLabelText(VALUEDATA& v);

}  // namespace gl
