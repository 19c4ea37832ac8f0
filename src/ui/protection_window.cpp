/*
 * Builds a device window from the Bh tables and protection hooks, then starts a repeating timer
 * whose ticks call RefreshScreen.
 */
#include "ui/protection_window.h"

#include "protection/screen_tables.h"

namespace gl {

TBHForm::TBHForm(Plant& p, QString dataRoot, QWidget* parent)
    : DeviceWindow(BuildBhTables(p), DeviceHooks(p, Device::Protection), std::move(dataRoot), parent)
{
    setObjectName(QStringLiteral("BHForm"));
    timer1_.setInterval(kRefreshIntervalMs);
    connect(&timer1_, &QTimer::timeout, this, [this] { RefreshScreen(); });
    timer1_.start();
}

}  // namespace gl
