#pragma once
// The device screen: an 800 x 480 glass showing one page of a device's tables
// at a time. The page background is stretched over the glass; values, choices,
// text lines and the clock are transparent labels above it; pictures are
// stretched transparent bitmaps. Touch buttons are rectangles of the table,
// tested on every mouse-down. The four device windows all use this class and
// differ only in their tables and the hooks below.

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/plant_state.h"
#include "screen/widgets.h"

class QLabel;

namespace gl {

class DeviceScreen;

struct ScreenHooks {
    // The page the device shows, as the model keeps it. The screen builds it
    // when it is created and follows it after every button action and at
    // every refresh; it never changes it. Null: the screen stays on page 0.
    const int* Page = nullptr;
    // Mouse-down on a touch button.
    std::function<void(int id)> ButtonAction;
    // Mouse-up on the glass, with the button under the pointer; empty when the
    // screen has no mouse-up action.
    std::function<void(int id)> ReleaseAction;
    // Mouse-up anywhere on the glass, after ReleaseAction.
    std::function<void()> ReleaseAll;
    // The model's field actions, by the field's tag: a number confirmed on
    // the keypad of a value field, a click on a choice field, a click on a
    // picture. A field whose action is empty takes no click.
    std::function<void(int tag, double value)> EditValue;
    std::function<void(int tag)> ClickChoice;
    std::function<void(int tag)> ClickPicture;
    // Whether the device holds the command of button id (a raise or lower
    // key kept pressed): the glass shows such a key pressed in. Empty: no
    // key of the screen is ever held.
    std::function<bool(int id)> ButtonHeld;
    // Called at the end of BuildPage.
    std::function<void(int page)> PageBuilt;
    // The device's own drawing at every refresh (needle, synchroscope).
    std::function<void(DeviceScreen&)> ExtraDrawing;
    bool ExtraDrawingBeforeClock = true;
    // Takes a new number for a value field; nothing when cancelled. Empty:
    // the modal keypad.
    std::function<std::optional<double>(const VALUEDATA&)> AskNumber;
    // The clock the date and time labels print.
    const DATETIME* Clock = nullptr;
};

class DeviceScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;

    // dataRoot: the folder holding "图形/"; every picture name of the tables is
    // relative to it.
    DeviceScreen(ScreenTables tables, ScreenHooks hooks, QString dataRoot, QWidget* parent = nullptr);
    ~DeviceScreen() override;

    ScreenTables& Tables() { return tables_; }
    const ScreenTables& Tables() const { return tables_; }
    int PageCount() const { return static_cast<int>(tables_.Pages.size()); }
    // The page on the glass: the device's page as of the last time the
    // screen followed it.
    int CurrentPage() const { return currentPage_; }
    bool ScreenEnabled() const { return screenEnabled_; }
    void SetScreenEnabled(bool on) { screenEnabled_ = on; }

    // When the device shows another page than the glass: clears the glass's
    // page and builds the device's with the screen disabled, then enables
    // it. A page the tables do not have is not followed.
    void FollowPage();
    // Builds the device's page anew (every field shows its bound value
    // again), and enables the screen.
    void RebuildPage();
    // Follows the device's page, then brings every widget up to date; does
    // nothing while the screen is disabled.
    void RefreshScreen();

    int HitTest(int x, int y) const;
    // What a mouse-down / mouse-up at (x, y) of the glass does.
    void PressAt(int x, int y);
    void ReleaseAt(int x, int y);

    // Replaces where value fields take their new numbers from (the keypad by
    // default).
    void SetAskNumber(std::function<std::optional<double>(const VALUEDATA&)> ask) { hooks_.AskNumber = std::move(ask); }

    // Clicks on the current page's fields, by table index (as their labels do).
    void ClickChoice(int index);
    void ClickValue(int index);
    void ClickPicture(int index);

    // The drawing surface of the device's extra drawing: the page background
    // in its own pixels. RestoreBackground puts the page background, as loaded
    // by BuildPage, back onto it (from memory).
    QImage& Canvas() { return canvas_; }
    void RestoreBackground();
    // The same for one area of the canvas (canvas pixels): what a moving
    // needle needs, without copying the whole page.
    void RestoreBackground(const QRect& area);
    // Schedules a repaint of the glass after drawing on the canvas, of all of
    // it or of one area (canvas pixels).
    void CanvasChanged();
    void CanvasChanged(const QRect& area);

    // Ids of the current page's buttons shown pressed in, in table order.
    const std::vector<int>& HeldButtons() const { return held_; }

    // Labels of the current page by tag (nullptr when not on this page).
    QLabel* ValueLabel(int tag) const;
    QLabel* ChoiceLabel(int tag) const;
    QLabel* PictureLabel(int tag) const;
    QLabel* StringLabel(int tag) const;
    QLabel* DateLabel() const { return dateLabel_; }
    QLabel* TimeLabel() const { return timeLabel_; }

    // Number of widget contents written so far (texts set, pictures loaded);
    // the refresh's cost is measured by it.
    uint64_t TouchCount() const { return touches_; }
    // Number of pages built so far.
    uint64_t BuildCount() const { return builds_; }

    // Full path of a picture name of the tables.
    QString PicturePath(const std::string& name) const;
    // The picture of a name (cached after the first load; null when missing).
    QPixmap Picture(const std::string& name);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    struct Placed {
        int Tag = 0;
        int Index = 0;          // position in the page's table
        QLabel* Label = nullptr;
    };

    GRAPHICGROUP* Page(int page);
    int DevicePage() const { return hooks_.Page ? *hooks_.Page : 0; }
    void BuildPage(int page);
    void ClearPage(int page);
    QLabel* MakeLabel(const std::string& font, int size, const RGB& color, int top, int left);
    void SetText(QLabel* label, const std::string& text);
    void SetPicture(QLabel* label, const IMAGEDATA& image, bool on);
    void RunButtonAction(int id);
    // Brings the pressed-in look of the keys up to date with the device.
    void UpdateHeldButtons();
    QRect ButtonRect(int id) const;
    static QLabel* Find(const std::vector<Placed>& list, int tag);
    void ClearClock();

    ScreenTables tables_;
    ScreenHooks hooks_;
    QString dataRoot_;
    int currentPage_ = 0;
    bool screenEnabled_ = false;
    QImage background_;
    QImage canvas_;
    std::vector<Placed> images_;
    std::vector<Placed> values_;
    std::vector<Placed> choices_;
    std::vector<Placed> strings_;
    QLabel* dateLabel_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    std::vector<int> held_;
    QHash<QString, QPixmap> pictures_;
    uint64_t touches_ = 0;
    uint64_t builds_ = 0;
};

}  // namespace gl
