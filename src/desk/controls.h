#pragma once
// The desk's controls as data: the clickable ellipses (breakers, devices,
// faults) with their places, hints, colours and mouse handlers, the four
// device pictures, the toolbar, and the list of controls that stay locked
// until somebody logs in. Positions are in the diagram's reference frame of
// 1350 x 610; every ellipse is 25 x 25.

#include <array>
#include <optional>
#include <string_view>

#include "core/plant_state.h"
#include "desk/actions.h"

namespace gl {

inline constexpr int kEllipseSize = 25;
inline constexpr int kBreakerEllipseCount = 18;   // QF1H QF1T ... QF9H QF9T
inline constexpr int kDeviceEllipseCount = 7;     // TSStart ... TQStart
inline constexpr int kFaultEllipseCount = 6;      // FaultEnable ... Broken
inline constexpr int kPlacedEllipseCount = kBreakerEllipseCount + kDeviceEllipseCount;
inline constexpr int kDeskEllipseCount = kPlacedEllipseCount + kFaultEllipseCount;

enum class EllipseFamily {
    Close,    // QFnH: money green open, red closed
    Trip,     // QFnT: lime open, money green closed
    Toggle,   // device starts and fault toggles: lime off, red on
    Held,     // raise / lower and Broken: red while pressed
};

struct DeskEllipse {
    const char* Name;       // the control, as the scenario's click/press names it
    int Left, Top;          // reference frame
    const char* Hint;       // tooltip, always shown
    EllipseFamily Family;
    bool Fault;             // a fault control: hidden unless the installation shows them
};

// Breakers first (close then trip, 1QF .. 9QF), then the device ellipses,
// then the fault ellipses.
const std::array<DeskEllipse, kDeskEllipseCount>& DeskEllipses();
std::optional<int> FindDeskEllipse(std::string_view name);

// The letter a fault ellipse carries for the teacher who shows them ("A",
// "N" ...); empty for every other ellipse.
const char* EllipseMark(int i);

// The colour the model holds for ellipse i.
DeskColour EllipseColour(const DeskState& desk, int i);

struct DeskRgb {
    int R = 0, G = 0, B = 0;
};
DeskRgb ColourRgb(DeskColour c);

// The ellipses' mouse handlers. A held control acts on down and up; every
// other acts on down only; only Broken acts on movement.
void EllipseMouseDown(Plant& p, int i);
void EllipseMouseUp(Plant& p, int i);
void EllipseMouseMove(Plant& p, int i);
bool EllipseTracksMovement(int i);

// What a toolbar button, a device picture or a menu item opens.
enum class DeskTarget {
    TSForm,         // governor panel
    LCForm,         // excitation panel
    TQForm,         // synchronizer panel
    BHForm,         // protection panel
    ViewData,       // live data view
    Load,           // load dialog, modal
    SystemPower,    // infinite-system dialog
    WaveDisp,       // wave display
    DataRecord,     // appends one data record
    HistoryF,       // history window
    TimeScale,      // the track bar
    Separator,
};

struct DeskToolItem {
    const char* Name;       // SpeedButton2 ...; TrackBar1; "" for a separator
    const char* Caption;    // button caption; the track bar's hint
    int Width;              // pixels
    DeskTarget Target;
};
// The toolbar, left to right.
const std::array<DeskToolItem, 13>& DeskToolbar();

inline constexpr int kDevicePictureCount = 4;
struct DeskPicture {
    const char* Name;       // TSDeviece ...
    int Left;               // reference frame; all at top 375, 270 x 170
    DeskTarget Target;
    const char* File;       // the cabinet's picture, relative to the data root
};
inline constexpr int kDevicePictureTop = 375;
inline constexpr int kDevicePictureWidth = 270;
inline constexpr int kDevicePictureHeight = 170;
const std::array<DeskPicture, kDevicePictureCount>& DevicePictures();

// The 40 controls that follow the login: the 18 breaker ellipses, the 7
// device ellipses, SpeedButton1 .. SpeedButton10, the four device pictures
// and TrackBar1. The fault ellipses and the menus are not among them.
inline constexpr int kLockedControlCount = 40;
const std::array<const char*, kLockedControlCount>& LockedControls();

}  // namespace gl
