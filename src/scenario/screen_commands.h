#pragma once
// The scenario commands of the device screens' fields: a number typed into a
// value field, a click on a choice field, a click on a plate, each acting
// through the same model actions as a touch on the device's window.
//
//   screen-edit DEVICE TAG VALUE
//   screen-choice DEVICE TAG
//   screen-plate DEVICE TAG

namespace gl {

class ScenarioRunner;

void AddScreenCommands(ScenarioRunner& runner);

}  // namespace gl
