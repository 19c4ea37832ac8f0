/*
 * Holds the desk's clickable ellipses, toolbar, device pictures and locked controls as constant
 * tables, and turns mouse events on an ellipse into calls on the plant. An ellipse's row number is
 * the key the functions share: FindDeskEllipse gets it from a name, and the colour, mark and mouse
 * functions take it. The mouse functions use a second table, built once from the ellipse names
 * through FindDeskControl, to tell clicks from held controls. Apart from EllipseMark, the
 * functions that take a row number do not check it, so callers must pass 0 .. 30.
 */
#include "desk/controls.h"

#include <cstring>
#include "core/text.h"

namespace gl {

namespace {

constexpr EllipseFamily kClose = EllipseFamily::Close;
constexpr EllipseFamily kTrip = EllipseFamily::Trip;
constexpr EllipseFamily kToggle = EllipseFamily::Toggle;
constexpr EllipseFamily kHeld = EllipseFamily::Held;

// The row order is fixed by the code below: EllipseColour takes even rows under 18 as close and
// odd ones as trip, then reads rows 18 .. 30 through a pointer list in this same order, and
// EllipseMark counts from row 25. A row moved here must be moved there too.
const std::array<DeskEllipse, kDeskEllipseCount> kEllipses = {{
    {"QF1H", 350, 190, GL_TEXT("1QF合闸"), kClose, false},   {"QF1T", 375, 190, GL_TEXT("1QF跳闸"), kTrip, false},
    {"QF2H", 488, 132, GL_TEXT("2QF合闸"), kClose, false},   {"QF2T", 513, 132, GL_TEXT("2QF跳闸"), kTrip, false},
    {"QF3H", 488, 258, GL_TEXT("3QF合闸"), kClose, false},   {"QF3T", 513, 258, GL_TEXT("3QF跳闸"), kTrip, false},
    {"QF4H", 619, 219, GL_TEXT("4QF合闸"), kClose, false},   {"QF4T", 619, 244, GL_TEXT("4QF跳闸"), kTrip, false},
    {"QF5H", 941, 132, GL_TEXT("5QF合闸"), kClose, false},   {"QF5T", 966, 132, GL_TEXT("5QF跳闸"), kTrip, false},
    {"QF6H", 700, 258, GL_TEXT("6QF合闸"), kClose, false},   {"QF6T", 725, 258, GL_TEXT("6QF跳闸"), kTrip, false},
    {"QF7H", 944, 258, GL_TEXT("7QF合闸"), kClose, false},   {"QF7T", 969, 258, GL_TEXT("7QF跳闸"), kTrip, false},
    {"QF8H", 1116, 132, GL_TEXT("8QF合闸"), kClose, false},  {"QF8T", 1141, 132, GL_TEXT("8QF跳闸"), kTrip, false},
    {"QF9H", 1116, 213, GL_TEXT("9QF合闸"), kClose, false},  {"QF9T", 1141, 213, GL_TEXT("9QF跳闸"), kTrip, false},
    {"TSStart", 104, 560, GL_TEXT("调速启动"), kToggle, false}, {"TSAdd", 168, 560, GL_TEXT("加速"), kHeld, false},
    {"TSDown", 214, 560, GL_TEXT("减速"), kHeld, false},        {"LCStart", 432, 560, GL_TEXT("励磁启动"), kToggle, false},
    {"LCAdd", 496, 560, GL_TEXT("增磁"), kHeld, false},         {"LCDown", 544, 560, GL_TEXT("减磁"), kHeld, false},
    {"TQStart", 817, 560, GL_TEXT("同期启动"), kToggle, false},
    // The fault controls carry hints of their own for the teacher who shows
    // them; only Broken's is the laboratory's.
    {"FaultEnable", 160, 152, GL_TEXT("故障投入"), kToggle, true}, {"FaultA", 120, 208, GL_TEXT("A相故障"), kToggle, true},
    {"FaultB", 160, 208, GL_TEXT("B相故障"), kToggle, true},       {"FaultC", 192, 208, GL_TEXT("C相故障"), kToggle, true},
    {"FaultN", 160, 256, GL_TEXT("接地故障"), kToggle, true},      {"Broken", 89, 256, GL_TEXT("B相断线"), kHeld, true},
}};

// The widths add up to 909 pixels, the two separators of 8 included. Separators share the empty
// name, so it identifies no single row.
const std::array<DeskToolItem, 13> kToolbar = {{
    {"SpeedButton2", GL_TEXT("调速装置"), 60, DeskTarget::TSForm},
    {"SpeedButton3", GL_TEXT("励磁装置"), 60, DeskTarget::LCForm},
    {"SpeedButton4", GL_TEXT("同期装置"), 60, DeskTarget::TQForm},
    {"SpeedButton5", GL_TEXT("保护装置"), 60, DeskTarget::BHForm},
    {"SpeedButton1", GL_TEXT("查看数据"), 60, DeskTarget::ViewData},
    {"", "", 8, DeskTarget::Separator},
    {"SpeedButton8", GL_TEXT("负荷调节"), 70, DeskTarget::Load},
    {"SpeedButton9", GL_TEXT("无穷大系统调节"), 99, DeskTarget::SystemPower},
    {"TrackBar1", GL_TEXT("仿真时间比例"), 244, DeskTarget::TimeScale},
    {"", "", 8, DeskTarget::Separator},
    {"SpeedButton7", GL_TEXT("同期波形"), 60, DeskTarget::WaveDisp},
    {"SpeedButton10", GL_TEXT("数据记录"), 60, DeskTarget::DataRecord},
    {"SpeedButton6", GL_TEXT("历史数据"), 60, DeskTarget::HistoryF},
}};

// The pictures stand 320 apart and are 270 wide, which leaves gaps of 50 and ends the last one at
// 1290 of the 1350.
const std::array<DeskPicture, kDevicePictureCount> kPictures = {{
    {"TSDeviece", 60, DeskTarget::TSForm, "图形/调速装置柜.bmp"},
    {"LCDeviece", 380, DeskTarget::LCForm, "图形/励磁装置柜.bmp"},
    {"TQDeviece", 700, DeskTarget::TQForm, "图形/同期装置柜.bmp"},
    {"BHDeviece", 1020, DeskTarget::BHForm, "图形/保护装置柜.bmp"},
}};

// The names repeat the exact spelling of the tables above. If kLockedControlCount grows without a
// new name here, the array ends in null pointers.
const std::array<const char*, kLockedControlCount> kLocked = {
    "QF1H", "QF1T", "QF2H", "QF2T", "QF3H", "QF3T", "QF4H", "QF4T", "QF5H", "QF5T",
    "QF6H", "QF6T", "QF7H", "QF7T", "QF8H", "QF8T", "QF9H", "QF9T",
    "TSStart", "TSAdd", "TSDown", "LCStart", "LCAdd", "LCDown", "TQStart",
    "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5",
    "SpeedButton6", "SpeedButton7", "SpeedButton8", "SpeedButton9", "SpeedButton10",
    "TSDeviece", "LCDeviece", "TQDeviece", "BHDeviece",
    "TrackBar1",
};

// The action of each ellipse, resolved once from its name.
const std::array<DeskControl, kDeskEllipseCount>& Actions()
{
    // Filled on the first call and kept from then on; the language runs this initialisation once
    // even when threads arrive together.
    static const std::array<DeskControl, kDeskEllipseCount> actions = [] {
        std::array<DeskControl, kDeskEllipseCount> a{};
        // The result is dereferenced without a test, so each ellipse name must be one that
        // FindDeskControl knows.
        for (int i = 0; i < kDeskEllipseCount; ++i) a[static_cast<std::size_t>(i)] = *FindDeskControl(kEllipses[static_cast<std::size_t>(i)].Name);
        return a;
    }();
    return actions;
}

}  // namespace

const std::array<DeskEllipse, kDeskEllipseCount>& DeskEllipses() { return kEllipses; }

std::optional<int> FindDeskEllipse(std::string_view name)
{
    // The comparison is exact, case included: "QF2T" gives 3.
    for (int i = 0; i < kDeskEllipseCount; ++i)
        if (name == kEllipses[static_cast<std::size_t>(i)].Name) return i;
    return std::nullopt;
}

const char* EllipseMark(int i)
{
    static const char* const marks[kFaultEllipseCount] = {GL_TEXT("投"), "A", "B", "C", "N", GL_TEXT("断")};
    // Row 25, FaultEnable, takes the first mark and row 26 takes "A". Other values of i, negative
    // ones included, give an empty string and not null.
    return i >= kPlacedEllipseCount && i < kDeskEllipseCount ? marks[i - kPlacedEllipseCount] : "";
}

DeskColour EllipseColour(const DeskState& d, int i)
{
    // Each breaker has two rows: row 5 is odd and 5 / 2 is 2, so it reads TripEllipse[2], the trip
    // ellipse of 3QF.
    if (i < kBreakerEllipseCount) return i % 2 == 0 ? d.CloseEllipse[i / 2] : d.TripEllipse[i / 2];
    const DeskColour* const others[kDeviceEllipseCount + kFaultEllipseCount] = {
        &d.TSStart, &d.TSAdd, &d.TSDown, &d.LCStart, &d.LCAdd, &d.LCDown, &d.TQStart,
        &d.FaultEnable, &d.FaultA, &d.FaultB, &d.FaultC, &d.FaultN, &d.Broken};
    // Row 18 lands on TSStart, the first pointer, and row 30 on Broken, the last of the 13.
    return *others[i - kBreakerEllipseCount];
}

DeskRgb ColourRgb(DeskColour c)
{
    switch (c) {
    case DeskColour::MoneyGreen: return {192, 220, 192};
    case DeskColour::Lime: return {0, 255, 0};
    case DeskColour::Red: return {255, 0, 0};
    }
    // Reached only by a value that is none of the enumerators; it gets the same colour as
    // MoneyGreen.
    return {192, 220, 192};
}

void EllipseMouseDown(Plant& p, int i)
{
    const DeskControl& c = Actions()[static_cast<std::size_t>(i)];
    if (c.Kind == DeskActionKind::Held)
        PressHeld(p, c.Held);
    else
        c.Click(p, c.Argument);
}

void EllipseMouseUp(Plant& p, int i)
{
    const DeskControl& c = Actions()[static_cast<std::size_t>(i)];
    // A click did all its work on the press, so its release does nothing.
    if (c.Kind == DeskActionKind::Held) ReleaseHeld(p, c.Held);
}

bool EllipseTracksMovement(int i)
{
    // Name is a plain char pointer, so strcmp is needed to compare the text; == would compare
    // addresses.
    return std::strcmp(kEllipses[static_cast<std::size_t>(i)].Name, "Broken") == 0;
}

void EllipseMouseMove(Plant& p, int i)
{
    if (EllipseTracksMovement(i)) BrokenMouseMove(p);
}

const std::array<DeskToolItem, 13>& DeskToolbar() { return kToolbar; }
const std::array<DeskPicture, kDevicePictureCount>& DevicePictures() { return kPictures; }
const std::array<const char*, kLockedControlCount>& LockedControls() { return kLocked; }

}  // namespace gl
