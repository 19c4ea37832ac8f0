#pragma once
// The speed governor's window "调速装置": its two-page screen over the plant
// state, following the governor's page, its keys and fields acting through
// the governor's model actions, and the speed needle of the main page (the
// needle's record is the window's own drawing state).

#include <QRect>

#include "core/plant_state.h"
#include "ui/device_window.h"
#include "screen/widgets.h"

namespace gl {

class TTSForm : public DeviceWindow {
    Q_OBJECT
public:
    TTSForm(Plant& p, QString dataRoot, QWidget* parent = nullptr);

    // The governor's part of the display tick: values, needle, clock.
    void RefreshScreen() { Screen().RefreshScreen(); }

    const METERDATA& Needle() const { return needle_; }
    // Number of times the needle was drawn.
    int NeedleDrawings() const { return needleDrawings_; }

    static constexpr RGB kNeedleColour{224, 255, 0};
    static constexpr int kNeedleWidth = 5;

    // The refresh's needle step: draws the needle again when the speed moved
    // by a turn or more (main page only).
    void DrawNeedle(DeviceScreen& screen);

private:
    Plant& p_;
    METERDATA needle_;
    int needleDrawings_ = 0;
    uint64_t buildsSeen_ = 0;
    QRect needleArea_;          // canvas pixels the needle last covered
    uint64_t needleBuild_ = 0;  // page build the needle was drawn on
};

}  // namespace gl
