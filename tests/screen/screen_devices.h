#pragma once
// The four device screens as the table tests see them: how to build each
// one's tables over a plant, which page it shows and how its buttons are
// pressed.

#include <ostream>
#include <span>
#include <string>

#include "core/plant_state.h"
#include "screen/widgets.h"

namespace gl::test {

struct ScreenDevice {
    const char* Name;                       // "governor", "excitation", "synchronizer", "protection"
    ScreenTables (*Build)(Plant&);
    int& (*Page)(Plant&);                   // the page the device shows
    void (*Press)(Plant&, int id);          // the button action
    bool (*Exists)(int id);                 // the ids the actions know
};

std::span<const ScreenDevice> ScreenDevices();

// For gtest's names: the device's name.
inline std::string DeviceName(const ScreenDevice& d) { return d.Name; }
inline void PrintTo(const ScreenDevice& d, std::ostream* os) { *os << d.Name; }

}  // namespace gl::test
