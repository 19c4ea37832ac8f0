/*
 * Shows one page of a table-driven device screen: a canvas holding the page's background, with a
 * label for each picture, value, choice and text. Model data comes in through the Bound pointers;
 * RefreshScreen compares each with the Shown copy and touches a label only when they differ. Mouse
 * input goes the other way, through hit tests or label clicks into the hooks, after which the
 * result is read back from the model. The device decides the page: FollowPage clears the old
 * labels and builds the new ones, with screenEnabled_ off so that a nested refresh does nothing.
 */
#include "ui/screen_engine.h"

#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "ui/artwork.h"
#include "ui/device_window.h"
#include "ui/language.h"
#include "ui/fonts.h"
#include "ui/keypad_dialog.h"
#include "screen/screen_rules.h"

namespace gl {

namespace {

// Glass shown where a page has no background file at all.
const QColor kBareGlass(12, 24, 36);

// A key held pressed in: darkened, with a rim in the live texts' colour.
const QColor kHeldShade(0, 0, 0, 110);
const QColor kHeldRim(224, 255, 0);

// A label on the glass. Labels without a click of their own pass the mouse on
// to the glass below, so a touch button under a caption still works.
class ScreenLabel : public QLabel {
public:
    explicit ScreenLabel(QWidget* parent) : QLabel(parent) {}
    std::function<void()> Click;
    // The room of a field's live text: a longer text is cut to it (and shown
    // whole in the tooltip). 0: the label grows with its text.
    int FieldWidth = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (!Click) {
            e->ignore();
            return;
        }
        // Accepting the press makes Qt send the release here too, even when the pointer has left
        // the label; the rect test on release then drops that click.
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The release goes first to the label that was under the press, so it has to be ignored as
        // well for the glass to receive it and run ReleaseAt.
        if (!Click) {
            e->ignore();
            return;
        }
        e->accept();
        // A click is the primary button let go over the label.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
            // The click may rebuild the page and so delete this label: copy
            // the handler out first.
            auto click = Click;
            click();
        }
    }
};

}  // namespace

DeviceScreen::DeviceScreen(ScreenTables tables, ScreenHooks hooks, QString dataRoot, QWidget* parent)
    : QWidget(parent), tables_(std::move(tables)), hooks_(std::move(hooks)), dataRoot_(std::move(dataRoot))
{
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A device page outside the tables falls back to page 0; with empty tables nothing is built.
    if (!tables_.Pages.empty()) BuildPage(Page(DevicePage()) ? DevicePage() : 0);
    screenEnabled_ = true;
}

DeviceScreen::~DeviceScreen() = default;

GRAPHICGROUP* DeviceScreen::Page(int page)
{
    // Callers also use the null result as their test for whether a page number exists.
    if (page < 0 || page >= PageCount()) return nullptr;
    return &tables_.Pages[static_cast<size_t>(page)];
}

QString DeviceScreen::PicturePath(const std::string& name) const
{
    return PictureFile(dataRoot_, name);
}

QPixmap DeviceScreen::Picture(const std::string& name)
{
    const QString path = PicturePath(name);
    auto it = pictures_.constFind(path);
    // Failed loads are cached too, as null pixmaps, so a missing file is tried once and a file
    // that appears later is not picked up by this screen.
    if (it != pictures_.constEnd()) return *it;
    QPixmap pm;
    QImage img(path);
    if (!img.isNull()) {
        // A picture's transparent colour is the colour of its lower-left
        // pixel, so a lab's own bitmaps need no alpha channel.
        pm = QPixmap::fromImage(img);
        const QColor key = img.pixelColor(0, img.height() - 1);
        // Each pixel of exactly that colour turns transparent, including those inside the drawing.
        // Pictures with an alpha channel keep their own transparency.
        if (!img.hasAlphaChannel()) pm.setMask(pm.createMaskFromColor(key, Qt::MaskInColor));
    }
    pictures_.insert(path, pm);
    return pm;
}

QLabel* DeviceScreen::MakeLabel(const std::string& font, int size, const RGB& color, int top, int left)
{
    // SetText and FitToField cast their label to ScreenLabel without a check, so labels passed to
    // them have to be created as this type.
    auto* l = new ScreenLabel(this);
    l->setFont(DeviceFont(font, size));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(color.R, color.G, color.B));
    l->setPalette(pal);
    l->setAutoFillBackground(false);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setContentsMargins(0, 0, 0, 0);
    l->setMargin(0);
    l->setIndent(0);
    // Plain text keeps Qt from reading a text that contains "<" as markup.
    l->setTextFormat(Qt::PlainText);
    l->move(left, top);
    return l;
}

void DeviceScreen::SetText(QLabel* label, const std::string& text)
{
    // Choices and text lines in the user's language; numbers as they are.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // One byte of 0x80 or more, as in a Chinese character in UTF-8, sends the whole text through
    // UiText; "12.5" skips it.
    const QString t = plain ? QString::fromStdString(text) : UiText(text);
    const int room = static_cast<ScreenLabel*>(label)->FieldWidth;
    if (room <= 0) {
        label->setText(t);
        label->adjustSize();
    } else {
        // The field keeps its size: a text wider than its room ends in "…"
        // inside the field instead of running over the frame.
        const QFontMetrics fm = label->fontMetrics();
        const QString shown = fm.horizontalAdvance(t) <= room ? t : fm.elidedText(t, Qt::ElideRight, room);
        label->setText(shown);
        label->setToolTip(shown == t ? QString() : t);
    }
    ++touches_;
}

// Labels of fields take the room the page's background gives their live
// text, up to just inside the frame drawn around it.
static void FitToField(QLabel* label, const LiveText& room)
{
    // This has to run after the font is set, since the height is one line of that font, and before
    // the first SetText, which would otherwise take the growing branch and resize the label to its
    // text.
    const int width = room.Box.width() + kFieldFramePadding - 2;
    static_cast<ScreenLabel*>(label)->FieldWidth = width;
    label->setGeometry(room.Box.left(), room.Box.top(), width, label->fontMetrics().height());
}

void DeviceScreen::SetPicture(QLabel* label, const IMAGEDATA& image, bool on)
{
    label->setPixmap(Picture(on ? image.OnPicture : image.OffPicture));
    ++touches_;
}

void DeviceScreen::BuildPage(int page)
{
    // Expects the previous page's labels to have gone through ClearPage already: the clear() calls
    // below forget the labels but do not delete the widgets. An unknown page returns before
    // anything is changed.
    GRAPHICGROUP* g = Page(page);
    if (!g) return;
    images_.clear();
    values_.clear();
    choices_.clear();
    strings_.clear();
    images_.reserve(g->Images.size());
    values_.reserve(g->Values.size());
    choices_.reserve(g->Choices.size());
    strings_.reserve(g->Strings.size());

    // The background comes from disk once per build; the device's drawing
    // restores it from memory afterwards.
    background_ = QImage(PicturePath(g->Background));
    if (background_.isNull()) {
        background_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
        background_.fill(kBareGlass);
    } else if (background_.format() != QImage::Format_RGB32) {
        // One common format for background and canvas lets RestoreBackground copy raw bytes
        // between them. The size stays that of the file, so it can differ from the widget's.
        background_ = background_.convertToFormat(QImage::Format_RGB32);
    }
    // The canvas owns its pixels, so drawing on it never copies the page.
    canvas_ = background_.copy();

    // Sibling widgets stack in creation order, so values, choices, texts and the clock made later
    // in this build lie over the pictures and get the mouse first where they overlap.
    for (size_t i = 0; i < g->Images.size(); ++i) {
        IMAGEDATA& d = g->Images[i];
        auto* l = new ScreenLabel(this);
        l->setScaledContents(true);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setToolTip(UiText(d.Caption));
        l->setGeometry(d.Left, d.Top, d.Width, d.Height);
        SetPicture(l, d, d.Bound && *d.Bound);
        // Recording what was just displayed keeps the next refresh from setting the same picture
        // again.
        if (d.Bound) d.Shown = *d.Bound;
        const int index = static_cast<int>(i);
        // The handler holds an index, not a label or a table pointer; ClickPicture checks it
        // against the page current at the time of the click.
        if (d.Clickable) l->Click = [this, index] { ClickPicture(index); };
        // A child created after its parent is already visible stays hidden until it is shown
        // explicitly.
        l->show();
        images_.push_back({d.Tag, index, l});
    }
    for (size_t i = 0; i < g->Values.size(); ++i) {
        VALUEDATA& d = g->Values[i];
        auto* l = static_cast<ScreenLabel*>(MakeLabel(d.FontName, d.FontSize, d.Color, d.Top, d.Left));
        FitToField(l, ValueLiveText(d));
        SetText(l, ValueBuildText(d));
        if (d.Bound) d.Shown = *d.Bound;
        const int index = static_cast<int>(i);
        if (d.Editable) {
            l->Click = [this, index] { ClickValue(index); };
            l->setCursor(Qt::PointingHandCursor);
        }
        l->show();
        values_.push_back({d.Tag, index, l});
    }
    for (size_t i = 0; i < g->Choices.size(); ++i) {
        COMBOBOXDATA& d = g->Choices[i];
        auto* l = static_cast<ScreenLabel*>(MakeLabel(d.FontName, d.FontSize, d.Color, d.Top, d.Left));
        FitToField(l, ChoiceLiveText(d));
        SetText(l, ChoiceBuildText(d));
        d.Shown = ChoiceShownIndex(d);
        const int index = static_cast<int>(i);
        if (d.Clickable) {
            l->Click = [this, index] { ClickChoice(index); };
            l->setCursor(Qt::PointingHandCursor);
        }
        l->show();
        choices_.push_back({d.Tag, index, l});
    }
    for (size_t i = 0; i < g->Strings.size(); ++i) {
        STRINGDATA& d = g->Strings[i];
        QLabel* l = MakeLabel(d.FontName, d.FontSize, d.Color, d.Top, d.Left);
        FitToField(l, StringLiveText(d));
        SetText(l, d.Bound ? *d.Bound : std::string());
        if (d.Bound) d.Shown = *d.Bound;
        l->show();
        strings_.push_back({d.Tag, static_cast<int>(i), l});
    }
    if (g->HasClock) {
        // Both pointers are overwritten next; a pair still on the glass would stay there with
        // nothing left to remove it. The new labels get no FieldWidth, so they grow with their
        // text.
        ClearClock();
        dateLabel_ = MakeLabel(g->Date.FontName, g->Date.FontSize, g->Date.Color, g->Date.Top, g->Date.Left);
        timeLabel_ = MakeLabel(g->Time.FontName, g->Time.FontSize, g->Time.Color, g->Time.Top, g->Time.Left);
        SetText(dateLabel_, hooks_.Clock ? hooks_.Clock->DateText : std::string());
        SetText(timeLabel_, hooks_.Clock ? hooks_.Clock->TimeText : std::string());
        dateLabel_->show();
        timeLabel_->show();
    }
    currentPage_ = page;
    ++builds_;
    // The old ids belong to the page just left. Starting from an empty list, UpdateHeldButtons
    // collects the held keys of the new page.
    held_.clear();
    UpdateHeldButtons();
    update();
    // The hook comes last, so it finds the labels, the canvas and currentPage_ already in place.
    if (hooks_.PageBuilt) hooks_.PageBuilt(page);
}

void DeviceScreen::ClearClock()
{
    // The loop takes the addresses of the members so that it can null them; RefreshScreen tests
    // these pointers before using the clock labels.
    for (QLabel** l : {&dateLabel_, &timeLabel_}) {
        if (*l) {
            (*l)->hide();
            (*l)->deleteLater();
            *l = nullptr;
        }
    }
}

void DeviceScreen::ClearPage(int page)
{
    // Labels go through deleteLater: a click handler of one of them may be
    // the caller (a page switched from a keypad edit).
    for (std::vector<Placed>* list : {&images_, &values_, &choices_, &strings_}) {
        for (Placed& w : *list) {
            // deleteLater acts only once control is back in the event loop, so without hiding, the
            // old label would still show over the new page.
            w.Label->hide();
            w.Label->deleteLater();
        }
        list->clear();
    }
    const GRAPHICGROUP* g = Page(page);
    if (page == 0 || (g && g->HasClock)) ClearClock();
}

void DeviceScreen::FollowPage()
{
    const int want = DevicePage();
    // A page number outside the tables leaves the shown page as it is: with 12 pages, a device
    // page of 12 has no entry and nothing happens.
    if (want == currentPage_ || !Page(want)) return;
    screenEnabled_ = false;
    ClearPage(currentPage_);
    BuildPage(want);
    // A switched page is live at once.
    screenEnabled_ = true;
}

void DeviceScreen::RebuildPage()
{
    // Unlike FollowPage this builds anew even when the page is unchanged, so the background file
    // is read and the texts go through UiText again; label pictures still come from the cache. If
    // the device's page does not exist, the current one is rebuilt.
    const int want = Page(DevicePage()) ? DevicePage() : currentPage_;
    screenEnabled_ = false;
    ClearPage(currentPage_);
    BuildPage(want);
    screenEnabled_ = true;
}

QLabel* DeviceScreen::Find(const std::vector<Placed>& list, int tag)
{
    // Returns the first match, so of two labels with the same tag in one list only the earlier is
    // reachable.
    for (const Placed& w : list)
        if (w.Tag == tag) return w.Label;
    return nullptr;
}

QLabel* DeviceScreen::ValueLabel(int tag) const { return Find(values_, tag); }
QLabel* DeviceScreen::ChoiceLabel(int tag) const { return Find(choices_, tag); }
QLabel* DeviceScreen::PictureLabel(int tag) const { return Find(images_, tag); }
QLabel* DeviceScreen::StringLabel(int tag) const { return Find(strings_, tag); }

void DeviceScreen::RefreshScreen()
{
    if (!screenEnabled_) return;
    // The page is switched first so that the loops below look up labels of the page now wanted,
    // whose Shown values BuildPage has just set.
    FollowPage();
    UpdateHeldButtons();
    // The loops visit the entries of all pages, but Find knows only the labels now on the glass
    // and matches by tag alone. An entry without a label keeps its old Shown value until its page
    // is built.
    for (GRAPHICGROUP& g : tables_.Pages) {
        for (COMBOBOXDATA& c : g.Choices) {
            if (!c.Bound || *c.Bound == c.Shown) continue;
            QLabel* l = Find(choices_, c.Tag);
            // An index refused here leaves both the text and Shown untouched, so the entry is
            // tried again at each refresh until the model holds a usable index.
            if (!l || !ChoiceInRange(c, *c.Bound)) continue;
            SetText(l, c.Items[static_cast<size_t>(*c.Bound)]);
            c.Shown = *c.Bound;
        }
    }
    for (GRAPHICGROUP& g : tables_.Pages) {
        for (VALUEDATA& v : g.Values) {
            // The raw numbers are compared, not the formatted texts.
            if (!v.Bound || *v.Bound == v.Shown) continue;
            QLabel* l = Find(values_, v.Tag);
            if (!l) continue;
            SetText(l, ValueText(v, *v.Bound));
            v.Shown = *v.Bound;
        }
    }
    for (GRAPHICGROUP& g : tables_.Pages) {
        for (IMAGEDATA& im : g.Images) {
            if (!im.Bound || *im.Bound == im.Shown) continue;
            QLabel* l = Find(images_, im.Tag);
            if (!l) continue;
            SetPicture(l, im, *im.Bound);
            im.Shown = *im.Bound;
        }
    }
    for (GRAPHICGROUP& g : tables_.Pages) {
        for (STRINGDATA& s : g.Strings) {
            if (!s.Bound || *s.Bound == s.Shown) continue;
            QLabel* l = Find(strings_, s.Tag);
            if (!l) continue;
            SetText(l, *s.Bound);
            s.Shown = *s.Bound;
        }
    }
    // The flag picks one of two places for the hook, before or after the clock texts, so it runs
    // once per refresh.
    if (hooks_.ExtraDrawing && hooks_.ExtraDrawingBeforeClock) hooks_.ExtraDrawing(*this);
    if (hooks_.Clock) {
        const QString date = QString::fromStdString(hooks_.Clock->DateText);
        const QString time = QString::fromStdString(hooks_.Clock->TimeText);
        // The clock has no Shown copy; the label's own text serves as the last displayed value.
        if (dateLabel_ && dateLabel_->text() != date) SetText(dateLabel_, hooks_.Clock->DateText);
        if (timeLabel_ && timeLabel_->text() != time) SetText(timeLabel_, hooks_.Clock->TimeText);
    }
    if (hooks_.ExtraDrawing && !hooks_.ExtraDrawingBeforeClock) hooks_.ExtraDrawing(*this);
}

int DeviceScreen::HitTest(int x, int y) const
{
    if (currentPage_ < 0 || currentPage_ >= PageCount()) return -1;
    // The gl:: prefix is needed because this member hides the free function of the same name. The
    // result -1 means no button.
    return gl::HitTest(tables_.Pages[static_cast<size_t>(currentPage_)], x, y);
}

void DeviceScreen::RunButtonAction(int id)
{
    // No refresh may touch the page while the action runs or the page is rebuilt.
    screenEnabled_ = false;
    if (hooks_.ButtonAction) hooks_.ButtonAction(id);
    // The action may have changed the device's page, so the new one appears at once instead of at
    // the next refresh.
    FollowPage();
    UpdateHeldButtons();
    screenEnabled_ = true;
}

QRect DeviceScreen::ButtonRect(int id) const
{
    if (currentPage_ < 0 || currentPage_ >= PageCount()) return {};
    // An id that is not on the current page yields an empty rectangle, which makes update() do
    // nothing. Clipping to the widget keeps a button that reaches over the edge within the glass.
    for (const BUTTONDATA& b : tables_.Pages[static_cast<size_t>(currentPage_)].Buttons)
        if (b.Id == id) return QRect(b.Left, b.Top, b.Width, b.Height).intersected(rect());
    return {};
}

void DeviceScreen::UpdateHeldButtons()
{
    std::vector<int> now;
    if (hooks_.ButtonHeld && currentPage_ >= 0 && currentPage_ < PageCount())
        for (const BUTTONDATA& b : tables_.Pages[static_cast<size_t>(currentPage_)].Buttons)
            if (hooks_.ButtonHeld(b.Id)) now.push_back(b.Id);
    // Both lists follow the order of the page's button table, so a plain comparison is enough to
    // detect a change.
    if (now == held_) return;
    // Keys just released need repainting to lose their shade, and keys now held to gain it.
    for (int id : held_) update(ButtonRect(id));
    for (int id : now) update(ButtonRect(id));
    held_ = std::move(now);
}

void DeviceScreen::PressAt(int x, int y)
{
    const int id = HitTest(x, y);
    if (id != -1) RunButtonAction(id);
}

void DeviceScreen::ReleaseAt(int x, int y)
{
    if (!hooks_.ReleaseAction && !hooks_.ReleaseAll) return;
    const int id = HitTest(x, y);
    // The button is the one under the release, not the one pressed: pressing 5 and letting go over
    // 7 calls ReleaseAction(7), then ReleaseAll.
    if (id != -1 && hooks_.ReleaseAction) hooks_.ReleaseAction(id);
    // This runs wherever the pointer is let go, so a press that slid off its key still ends in a
    // call to the device.
    if (hooks_.ReleaseAll) hooks_.ReleaseAll();
    UpdateHeldButtons();
}

void DeviceScreen::ClickChoice(int index)
{
    GRAPHICGROUP* g = Page(currentPage_);
    if (!g || index < 0 || index >= static_cast<int>(g->Choices.size()) || !hooks_.ClickChoice) return;
    COMBOBOXDATA& c = g->Choices[static_cast<size_t>(index)];
    hooks_.ClickChoice(c.Tag);
    // The text is read back from the model after the hook, so a choice the device did not take
    // leaves the old text standing.
    if (QLabel* l = Find(choices_, c.Tag); l && c.Bound && ChoiceInRange(c, *c.Bound)) {
        SetText(l, c.Items[static_cast<size_t>(*c.Bound)]);
        c.Shown = *c.Bound;
    }
}

void DeviceScreen::ClickValue(int index)
{
    // The keypad's exec() runs its own event loop, in which a timer may refresh the screen and
    // switch the page; the number is kept for the comparison after the edit.
    const int page = currentPage_;
    GRAPHICGROUP* g = Page(page);
    if (!g || index < 0 || index >= static_cast<int>(g->Values.size()) || !hooks_.EditValue) return;
    // The reference points into the tables, which a page switch leaves in place, so it stays
    // usable after the labels are gone.
    VALUEDATA& v = g->Values[static_cast<size_t>(index)];
    std::optional<double> number;
    // With this hook set, no dialog opens and the number comes from the hook.
    if (hooks_.AskNumber) {
        number = hooks_.AskNumber(v);
    } else {
        TInputForm pad(window(), v.Top, v.Left);
        // Stands in for the label's geometry when no label is found: a single pixel at the field's
        // table position.
        QRect field(v.Left, v.Top, 1, 1);
        if (QLabel* l = Find(values_, v.Tag)) field = l->geometry();
        pad.EditFor(FieldName(v.Label, v.Caption), QRect(mapToGlobal(field.topLeft()), field.size()));
        pad.exec();
        if (pad.Accepted()) number = pad.Result();
    }
    // A cancelled entry ends here, before the device hears of it.
    if (!number) return;
    hooks_.EditValue(v.Tag, *number);
    // The label shows what the device took. The page may have changed while
    // the keypad was open; the field's label is then gone.
    if (QLabel* l = page == currentPage_ && v.Bound ? Find(values_, v.Tag) : nullptr) {
        SetText(l, ValueText(v, *v.Bound));
        v.Shown = *v.Bound;
    }
}

void DeviceScreen::ClickPicture(int index)
{
    GRAPHICGROUP* g = Page(currentPage_);
    if (!g || index < 0 || index >= static_cast<int>(g->Images.size()) || !hooks_.ClickPicture) return;
    IMAGEDATA& im = g->Images[static_cast<size_t>(index)];
    hooks_.ClickPicture(im.Tag);
    // As with choices, the picture follows the model's state after the hook, not the click itself.
    if (QLabel* l = Find(images_, im.Tag); l && im.Bound) {
        SetPicture(l, im, *im.Bound);
        im.Shown = *im.Bound;
    }
}

void DeviceScreen::RestoreBackground()
{
    // Wipes whatever was drawn over the page. No repaint is requested here; CanvasChanged does
    // that once the drawing is finished.
    canvas_ = background_.copy();
}

void DeviceScreen::RestoreBackground(const QRect& area)
{
    const QRect r = area.intersected(canvas_.rect());
    // The row copy needs equal formats and sizes, otherwise the whole canvas is restored. An area
    // entirely outside the canvas changes nothing.
    if (r.isEmpty() || canvas_.format() != background_.format() || canvas_.size() != background_.size()) {
        if (!r.isEmpty()) RestoreBackground();
        return;
    }
    // At 32 bits a pixel takes 4 bytes: an area starting at x 10 and 20 wide copies 80 bytes per
    // row from byte offset 40.
    const int bytes = r.width() * (canvas_.depth() / 8);
    const int offset = r.left() * (canvas_.depth() / 8);
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(canvas_.scanLine(y) + offset, background_.constScanLine(y) + offset, static_cast<size_t>(bytes));
}

void DeviceScreen::CanvasChanged()
{
    update();
}

void DeviceScreen::CanvasChanged(const QRect& area)
{
    if (canvas_.size() == size()) {
        update(area);
        return;
    }
    const double sx = double(width()) / canvas_.width();
    const double sy = double(height()) / canvas_.height();
    // The area is in canvas pixels and is scaled to the widget, rounded outwards and widened by
    // one pixel, since smooth scaling blends neighbours. At half scale, x 101 with width 5 becomes
    // 50.5 to 53, then pixels 50 to 52, then 49 to 53.
    update(QRectF(area.x() * sx, area.y() * sy, area.width() * sx, area.height() * sy).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void DeviceScreen::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // With equal sizes only the exposed part is copied, pixel for pixel; otherwise the canvas is
    // stretched over the whole widget.
    if (canvas_.size() == size()) {
        const QRect r = e->rect();
        p.drawImage(r.topLeft(), canvas_, r);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), canvas_);
    }
    // Held keys over the page: the face under them stays as the page draws
    // it, shaded and rimmed while the device holds their command.
    if (held_.empty()) return;
    p.setRenderHint(QPainter::Antialiasing);
    for (int id : held_) {
        // The 3 pixel pen reaches 1.5 to each side, so the inset keeps the rim within the area
        // UpdateHeldButtons repaints. A key at x 100, 40 wide, gives edges at 102.5 and 138.5 and
        // a rim covering 101 to 104 and 137 to 140.
        const QRectF r = QRectF(ButtonRect(id)).adjusted(2.5, 2.5, -1.5, -1.5);
        if (r.isEmpty() || !e->rect().intersects(r.toAlignedRect())) continue;
        p.setPen(Qt::NoPen);
        p.setBrush(kHeldShade);
        p.drawRoundedRect(r, 6, 6);
        p.setPen(QPen(kHeldRim, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 6, 6);
    }
}

void DeviceScreen::mousePressEvent(QMouseEvent* e)
{
    // The mouse button is not tested, so a right press works a key too, while a ScreenLabel click
    // needs the left one.
    const QPoint at = e->position().toPoint();
    PressAt(at.x(), at.y());
}

void DeviceScreen::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    ReleaseAt(at.x(), at.y());
}

}  // namespace gl
