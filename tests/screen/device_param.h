#pragma once
// The four device screens as a test parameter, printed by name so that test
// names read "governor", "excitation", "synchronizer", "protection".

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/screen_actions.h"

namespace gl {

inline void PrintTo(Device d, std::ostream* os) { *os << DeviceName(d); }

namespace test {

inline std::string DeviceTestName(const ::testing::TestParamInfo<Device>& i) { return DeviceName(i.param); }

#define GENSETLAB_FOR_EVERY_DEVICE(suite) \
    INSTANTIATE_TEST_SUITE_P(Devices, suite, ::testing::ValuesIn(::gl::kScreenDevices), ::gl::test::DeviceTestName)

}  // namespace test
}  // namespace gl
