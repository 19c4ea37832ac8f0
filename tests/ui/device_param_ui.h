#pragma once
// The four device windows by their device, for tests that run over all of
// them.

#include <QString>
#include <memory>

#include "sim/screen_actions.h"
#include "ui/excitation_window.h"
#include "ui/governor_window.h"
#include "ui/protection_window.h"
#include "ui/synchronizer_window.h"

namespace gl::test {

inline std::unique_ptr<DeviceWindow> MakeDeviceWindow(Plant& p, Device d, const QString& root)
{
    switch (d) {
    case Device::Governor: return std::make_unique<TTSForm>(p, root);
    case Device::Excitation: return std::make_unique<TLCForm>(p, root);
    case Device::Synchronizer: return std::make_unique<TTQForm>(p, root);
    case Device::Protection: return std::make_unique<TBHForm>(p, root);
    }
    return nullptr;
}

}  // namespace gl::test
