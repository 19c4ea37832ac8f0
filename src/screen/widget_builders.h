#pragma once
// The look the four device screens share, and the builders their page tables
// use: live texts in RGB 224 255 0 (values in "楷体" 22, choices in "微软雅黑"
// 18), clock labels in RGB 0 252 0 ("楷体" 16), plates and lamps from the
// common pictures. Plain data, no Qt.

#include <string>
#include <utility>
#include <vector>

#include "core/format_value.h"
#include "core/text.h"
#include "screen/widgets.h"

namespace gl {

inline constexpr RGB kLiveTextColour{224, 255, 0};
inline constexpr RGB kClockTextColour{0, 252, 0};
inline constexpr const char* kValueFontName = "楷体";
inline constexpr const char* kChoiceFontName = "微软雅黑";
inline constexpr int kValueFontSize = 22;
inline constexpr int kChoiceFontSize = 18;
inline constexpr int kClockFontSize = 16;
inline constexpr const char* kPlateOnPicture = "图形/压板投.bmp";
inline constexpr const char* kPlateOffPicture = "图形/压板退.bmp";
inline constexpr const char* kLampOnPicture = "图形/指示灯亮.bmp";
inline constexpr const char* kLampOffPicture = "图形/指示灯灭.bmp";

// The face every return key carries, whatever its name.
inline constexpr const char* kReturnFace = GL_TEXT("返回");

inline BUTTONDATA MakeButton(const char* text, int top, int left, int height, int width, int id)
{
    BUTTONDATA b;
    b.Text = text;
    b.Top = top;
    b.Left = left;
    b.Height = height;
    b.Width = width;
    b.Id = id;
    return b;
}

// A row of a button table: the button on page, leading to target (or to no
// other page).
inline ButtonRow MakeButtonRow(int page, const char* text, int top, int left, int height, int width, int id,
                               int target = kNoPageChange)
{
    return ButtonRow{page, target, MakeButton(text, top, left, height, width, id)};
}

// The table's initial text ("0", "0.0", "0.00" ...) follows the decimals.
inline VALUEDATA MakeValue(const char* caption, double& bound, int decimals, int top, int left, int tag,
                           bool editable)
{
    VALUEDATA v;
    v.Text = FormatValue(0.0, static_cast<unsigned>(decimals));
    v.FontName = kValueFontName;
    v.Caption = caption;
    v.Top = top;
    v.Left = left;
    v.Color = kLiveTextColour;
    v.FontSize = kValueFontSize;
    v.Decimals = decimals;
    v.Tag = tag;
    v.Editable = editable;
    v.Bound = &bound;
    return v;
}

inline COMBOBOXDATA MakeChoice(const char* caption, std::vector<std::string> items, int& bound, int top, int left,
                               int tag, bool clickable)
{
    COMBOBOXDATA c;
    c.ItemCount = static_cast<int>(items.size());
    c.Items = std::move(items);
    c.FontName = kChoiceFontName;
    c.Caption = caption;
    c.Top = top;
    c.Left = left;
    c.Color = kLiveTextColour;
    c.FontSize = kChoiceFontSize;
    c.Tag = tag;
    c.Clickable = clickable;
    c.Bound = &bound;
    return c;
}

inline IMAGEDATA MakePicture(const char* caption, const char* on, const char* off, bool& bound, int top, int left,
                             int size, int tag, bool clickable)
{
    IMAGEDATA i;
    i.OnPicture = on;
    i.OffPicture = off;
    i.Caption = caption;
    i.Top = top;
    i.Left = left;
    i.Height = size;
    i.Width = size;
    i.Tag = tag;
    i.Clickable = clickable;
    i.Bound = &bound;
    return i;
}

// Date and time labels: the placeholder is never shown, the labels print the
// shared clock texts.
inline DATEDATA MakeClockLabel(const char* placeholder, int top, int left)
{
    DATEDATA c;
    c.FontName = kValueFontName;
    c.Text = placeholder;
    c.Top = top;
    c.Left = left;
    c.Color = kClockTextColour;
    c.FontSize = kClockFontSize;
    return c;
}

}  // namespace gl
