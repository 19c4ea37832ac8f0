/*
 * Routes operator actions on a device screen to that device's own functions through one table,
 * kScreens, indexed by Device. Button calls go straight to the row's function pointers. Field
 * actions first build the device's page tables and then apply the shared screen rules to them,
 * with the page number kept in the plant deciding which fields are in reach.
 */
#include "sim/screen_actions.h"

#include "excitation/buttons.h"
#include "excitation/screen_tables.h"
#include "governor/buttons.h"
#include "governor/screen_tables.h"
#include "protection/buttons.h"
#include "protection/screen_tables.h"
#include "synchronizer/buttons.h"
#include "synchronizer/screen_tables.h"

namespace gl {

namespace {

// The members are plain function pointers, so the lambdas in kScreens can't capture anything and
// get the plant as an argument.
struct ScreenOfDevice {
    const char* Name;
    ScreenTables (*Build)(Plant&);
    int& (*Page)(Plant&);
    std::span<int> (*Cursors)(Plant&);
    bool (*Exists)(int);
    void (*Press)(Plant&, int);
    void (*Release)(Plant&, int);
    bool (*Held)(const Plant&, int);
};

// Fills the Held slot of the synchronizer and protection rows, so ScreenButtonHeld can call
// through the table without a null test.
bool NeverHeld(const Plant&, int) { return false; }

// In the order of Device.
const ScreenOfDevice kScreens[] = {
    {"governor", BuildTsTables, [](Plant& p) -> int& { return p.TsScreen.Page; },
     [](Plant& p) { return std::span<int>(p.TsScreen.ChoiceCursor); }, TsButtonExists, TsButtonAction,
     TsReleaseAction, TsButtonHeld},
    {"excitation", BuildLcTables, [](Plant& p) -> int& { return p.LcScreen.Page; },
     [](Plant& p) { return std::span<int>(p.LcScreen.ChoiceCursor); }, LcButtonExists, LcButtonAction,
     LcReleaseAction, LcButtonHeld},
    {"synchronizer", BuildTqTables, [](Plant& p) -> int& { return p.TqScreen.Page; },
     [](Plant& p) { return std::span<int>(p.TqScreen.ChoiceCursor); }, TqButtonExists, TqButtonAction,
     TqReleaseAction, NeverHeld},
    {"protection", BuildBhTables, [](Plant& p) -> int& { return p.BhScreen.Page; },
     [](Plant& p) { return std::span<int>(p.BhScreen.ChoiceCursor); }, BhButtonExists, BhButtonAction,
     BhReleaseAction, NeverHeld},
};

// There is no range check, and a row is found by position alone: Device::Synchronizer has the
// value 2 and picks the third row.
const ScreenOfDevice& Of(Device d) { return kScreens[static_cast<int>(d)]; }

}  // namespace

const char* DeviceName(Device d) { return Of(d).Name; }

std::optional<Device> FindDevice(std::string_view name)
{
    // The match is exact and case-sensitive, so "Governor" gives nullopt.
    for (Device d : kScreenDevices)
        if (name == Of(d).Name) return d;
    return std::nullopt;
}

ScreenTables BuildScreenTables(Plant& p, Device d) { return Of(d).Build(p); }
int& ShownPage(Plant& p, Device d) { return Of(d).Page(p); }
std::span<int> ChoiceCursors(Plant& p, Device d) { return Of(d).Cursors(p); }

bool ScreenButtonExists(Device d, int id) { return Of(d).Exists(id); }
void PressScreenButton(Plant& p, Device d, int id) { Of(d).Press(p, id); }
void ReleaseScreenButton(Plant& p, Device d, int id) { Of(d).Release(p, id); }
bool ScreenButtonHeld(const Plant& p, Device d, int id) { return Of(d).Held(p, id); }

FieldAction EditValueField(Plant& p, Device d, int tag, double value)
{
    // The tables are local to the call but bound into p, so an accepted number outlives them.
    ScreenTables t = BuildScreenTables(p, d);
    return EditValueOnScreen(t, ShownPage(p, d), tag, value);
}

FieldAction ClickChoiceField(Plant& p, Device d, int tag)
{
    ScreenTables t = BuildScreenTables(p, d);
    return ClickChoiceOnScreen(t, ShownPage(p, d), tag, ChoiceCursors(p, d));
}

FieldAction TogglePlate(Plant& p, Device d, int tag)
{
    ScreenTables t = BuildScreenTables(p, d);
    return TogglePictureOnScreen(t, ShownPage(p, d), tag);
}

}  // namespace gl
