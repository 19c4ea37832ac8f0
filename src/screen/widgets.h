#pragma once
// Widget records of the device screens: plain data that each device's
// interface unit fills (pages, value fields, choice fields, pictures,
// buttons, clock labels, needles). The screen engine turns them into
// widgets; the artwork generator draws the page backgrounds from them, so a
// button's face always sits under its hit rectangle. No Qt here.

#include <string>
#include <vector>

namespace gl {

// What a needle record holds as its last value before anything was drawn:
// far outside every scale, so the first refresh draws.
inline constexpr double kNeedleNeverDrawn = 65535.0;

// The target page of a button that changes no page.
inline constexpr int kNoPageChange = -1;

struct RGB {
    int R = 0;
    int G = 0;
    int B = 0;
};

struct IMAGEDATA {
    std::string OnPicture;     // picture name relative to the data root, e.g. "图形/压板投.bmp"
    std::string OffPicture;
    std::string Caption;       // tooltip, always shown
    int Top = 0, Left = 0, Height = 0, Width = 0;
    int Tag = 0;
    bool Clickable = false;    // a click toggles the bound flag
    bool* Bound = nullptr;
    bool Shown = false;
    std::string Label;         // name printed beside the picture on the background; Caption when empty
};

struct VALUEDATA {
    std::string Text;          // initial text of the table, never displayed
    std::string FontName;      // "楷体" on all device screens
    std::string Caption;       // name of the field; printed on the background beside the value
    int Top = 0, Left = 0;
    RGB Color;
    int FontSize = 0;          // points
    int Decimals = 0;          // 0 .. 4
    int Tag = 0;
    bool Editable = false;     // a click opens the keypad
    double* Bound = nullptr;
    double Shown = 0.0;
    std::string Label;         // printed on the background instead of Caption when Caption is a code
};

struct COMBOBOXDATA {
    std::vector<std::string> Items;  // index = value of the bound integer
    std::string FontName;      // "微软雅黑" on all device screens
    std::string Caption;
    int Top = 0, Left = 0;
    RGB Color;
    int FontSize = 0;
    int Tag = 0;
    int ItemCount = 0;
    bool Clickable = false;    // a click steps the field (its click counter is kept with the device)
    int* Bound = nullptr;
    int Shown = 0;
    std::string Label;         // printed on the background instead of Caption when not empty
};

struct BUTTONDATA {
    std::string Text;          // name, drawn on the background face
    int Top = 0, Left = 0, Height = 0, Width = 0;
    int Id = 0;
};

// One row of a device's button table: the page that carries the button, the
// page a press shows (kNoPageChange for a button that does something else or
// nothing), and the button itself. The tables place the buttons from it and
// the button actions look the target up in it.
struct ButtonRow {
    int Page = 0;
    int TargetPage = kNoPageChange;
    BUTTONDATA Button;
};

struct STRINGDATA {
    std::string FontName;
    std::string Caption;
    int Top = 0, Left = 0;
    RGB Color;
    int FontSize = 0;
    int Tag = 0;
    std::string* Bound = nullptr;
    std::string Shown;
};

struct DATEDATA {
    std::string FontName;
    std::string Text;          // placeholder, never shown
    int Top = 0, Left = 0;
    RGB Color;
    int FontSize = 0;
};
using TIMEDATA = DATEDATA;

struct METERDATA {
    double Max = 0.0, Min = 0.0;
    double NeedleStartX = 0.0, NeedleStartY = 0.0;
    double NeedleEndX = 0.0, NeedleEndY = 0.0;
    double RangePerStep = 0.0;
    double LastValue = kNeedleNeverDrawn;
    std::string FaceFile;
};

struct GRAPHICGROUP {
    std::string Background;    // page background name relative to the data root, e.g. "图形/调速主界面.bmp"
    std::string Title;         // page title printed by the artwork generator
    std::vector<IMAGEDATA> Images;
    std::vector<VALUEDATA> Values;
    std::vector<BUTTONDATA> Buttons;
    std::vector<COMBOBOXDATA> Choices;
    std::vector<STRINGDATA> Strings;
    bool HasClock = false;     // page 0 carries the date and time labels
    DATEDATA Date;
    TIMEDATA Time;
};

// A device screen's tables: its pages in order (page 0 the main page).
struct ScreenTables {
    std::string Caption;       // window caption, e.g. "调速装置"
    std::vector<GRAPHICGROUP> Pages;
};

}  // namespace gl
