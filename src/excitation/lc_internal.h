#pragma once
// Internal state of the excitation regulator's channels, limiters and
// protections: read by no other unit.

#include <cstdint>

namespace gl {

struct LcInternalState {
};

}  // namespace gl
