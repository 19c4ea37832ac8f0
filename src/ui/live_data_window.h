#pragma once
// The live data view "查看数据" (TViewData): five read-only tables of the
// present plant state on three tabs (generator set and synchronizer, the
// four bus voltages, the four line currents), rewritten every 500 ms from
// start-up for the life of the program, shown or not. It only reads the
// plant.

#include <QImage>
#include <QString>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include "core/plant_state.h"
#include "ui/string_grid.h"

namespace gl {

// A number as a format pattern "0", "0.0", "0.00", "0.000" shows it: to the
// nearest last digit shown, halves away from zero.
QString PatternText(double x, int decimals);

class TViewData : public QWidget {
    Q_OBJECT
public:
    // The window as the laboratory's platform measures it, frame included,
    // and its client area.
    static constexpr int kWindowWidth = 917;
    static constexpr int kWindowHeight = 316;
    static constexpr int kClientWidth = 901;
    static constexpr int kClientHeight = 277;
    static constexpr int kRefreshMs = 500;

    explicit TViewData(const Plant& p, QWidget* parent = nullptr);

    // Timer1Timer: the value cells of the five tables from the plant state.
    void Refresh();

    // Tables 1 .. 5.
    StringGrid& Grid(int n) const { return *grids_[n - 1]; }
    QTabWidget& Tabs() const { return *tabs_; }
    const QTimer& RefreshTimer() const { return timer_; }

    // The window drawn offscreen as it looks now (the tab shown; tab n from
    // 0 for another one).
    QImage Snapshot(int tab = -1);

private:
    const Plant& p_;
    QTabWidget* tabs_ = nullptr;
    StringGrid* grids_[5] = {};
    QTimer timer_;
};

}  // namespace gl
