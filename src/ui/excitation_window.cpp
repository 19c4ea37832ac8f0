/*
 * Ties the shared device window to the excitation device by giving it that device's tables and
 * hooks.
 */
#include "ui/excitation_window.h"

#include "excitation/screen_tables.h"

namespace gl {

TLCForm::TLCForm(Plant& p, QString dataRoot, QWidget* parent)
    : DeviceWindow(BuildLcTables(p), DeviceHooks(p, Device::Excitation), std::move(dataRoot), parent)
{
    setObjectName(QStringLiteral("LCForm"));
}

}  // namespace gl
