#pragma once
// The diagram's texts: the 26 captions (meter titles, names of parts of the
// scheme, captions of the device ellipses) and the 14 value labels under the
// meters. Positions are in the diagram's reference frame of 1350 x 610.

#include <array>
#include <string>

#include "core/plant_state.h"
#include "core/text.h"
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

// Texts the desk's own pictures carry: names of parts of the one-line
// diagram, and each device cabinet's name plate and screen title (governor,
// excitation, synchronizer, protection).
inline constexpr const char* kDiagramPrimeMover = GL_TEXT("原动机");
inline constexpr const char* kDiagramGeneratorBus = GL_TEXT("A母线");
inline constexpr const char* kDiagramSystemBus = GL_TEXT("系统母线");
inline constexpr const char* kDiagramDevices = GL_TEXT("自动装置");
inline constexpr const char* kCabinetNames[] = {GL_TEXT("微机调速装置"), GL_TEXT("微机励磁调节器"),
                                                GL_TEXT("微机准同期装置"), GL_TEXT("微机线路保护装置")};
inline constexpr const char* kCabinetScreens[] = {GL_TEXT("调速装置"), GL_TEXT("励磁装置"), GL_TEXT("同期装置"),
                                                  GL_TEXT("保护装置")};

// The value labels' colour, RGB 57 135 0 (colour value 34617).
inline constexpr RGB kValueLabelColour{57, 135, 0};

// Whether value label v must be written: its quantity differs from what it
// showed last (an exact comparison).
bool ValueLabelChanged(const VALUEDATA& v);
// The text a value label shows now; stores the quantity as shown.
std::string TakeValueLabelText(VALUEDATA& v);

}  // namespace gl
