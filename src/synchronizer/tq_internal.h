#pragma once
// Internal state of the synchronizer: alarm list, matching requests, pulse
// channels.

#include <cstdint>
#include <string>

namespace gl {

struct TqInternalState {
};

}  // namespace gl
