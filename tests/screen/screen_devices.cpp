/*
 * Gathers each device's table builder, page accessor and button functions into one constant array,
 * so tests can loop over the screens. The returned span stays valid because the array is static.
 */
#include "screen_devices.h"

#include "excitation/buttons.h"
#include "excitation/screen_tables.h"
#include "governor/buttons.h"
#include "governor/screen_tables.h"
#include "protection/buttons.h"
#include "protection/screen_tables.h"
#include "synchronizer/buttons.h"
#include "synchronizer/screen_tables.h"

namespace gl::test {

namespace {

// Values fill the members by position, so their order must match the struct. The lambdas capture
// nothing, which lets them convert to plain function pointers.
const ScreenDevice kDevices[] = {
    {"governor", BuildTsTables, [](Plant& p) -> int& { return p.TsScreen.Page; }, TsButtonAction, TsButtonExists},
    {"excitation", BuildLcTables, [](Plant& p) -> int& { return p.LcScreen.Page; }, LcButtonAction, LcButtonExists},
    {"synchronizer", BuildTqTables, [](Plant& p) -> int& { return p.TqScreen.Page; }, TqButtonAction,
     TqButtonExists},
    {"protection", BuildBhTables, [](Plant& p) -> int& { return p.BhScreen.Page; }, BhButtonAction, BhButtonExists},
};

}  // namespace

std::span<const ScreenDevice> ScreenDevices() { return kDevices; }

}  // namespace gl::test
