/*
 * Draws the page backgrounds and the small plate and lamp pictures from the screens' tables, and
 * writes them as BMP files. For a background, LayoutPage first works out where the keys, live
 * texts and pictures lie and fits the captions into what is left; DrawBackground then paints the
 * layers from the glass up to the captions. Needle scales, dials and bars come in as a
 * PageDecoration, which pairs a drawing function with the rectangles captions must keep out of.
 * DrawScreenArtwork collects one image per file name, and WriteArtwork stores the list under a
 * data folder.
 */
#include "ui/artwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "screen/widget_builders.h"
#include "ui/fonts.h"
#include "ui/language.h"

namespace gl {

namespace {

constexpr int kW = kArtworkWidth;
constexpr int kH = kArtworkHeight;
constexpr int kTitleBand = 44;       // height of the title band at the top of the glass
constexpr int kBoxPadX = kFieldFramePadding;  // room around a live text inside its field box
constexpr int kBoxPadY = 1;
constexpr int kCaptionGap = 6;       // between a caption and its field box
constexpr int kCaptionPixels = 20;   // preferred caption size
constexpr int kCaptionMinPixels = 13;
constexpr int kAbovePixels = 14;     // caption printed above its field
constexpr double kPi = 3.1415926;

const char* const kCaptionFamily = "微软雅黑";

// The 9 passed to DeviceFont is overridden by setPixelSize. Sizes are thus counted in picture
// pixels and do not follow the screen's resolution.
QFont PixelFont(const char* family, int pixels, bool bold = false)
{
    QFont f = DeviceFont(family, 9);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Turns a table position into the rectangle and baseline of a live text. The width is kept at 1 or
// more so that the rectangle is never empty, and the baseline lets a caption stand on the same
// line as the value.
LiveText TextBox(const QFont& font, int top, int left, int width, bool editable)
{
    const QFontMetrics fm(font);
    LiveText t;
    t.Box = QRect(left, top, std::max(width, 1), fm.height());
    t.Baseline = top + fm.ascent();
    t.Editable = editable;
    return t;
}

// Both the frame drawn by DrawFieldBox and the area LayoutPage reserves come from here, so
// captions keep clear of exactly what is drawn.
QRect FieldBoxRect(const LiveText& t)
{
    return t.Box.adjusted(-kBoxPadX, -kBoxPadY, kBoxPadX, kBoxPadY);
}

QString DateSample() { return QStringLiteral("2088/12/28"); }
QString TimeSample() { return QStringLiteral("23:59:59"); }

// A text box's top and bottom rows hold the font's leading, never ink: two
// texts may share them.
bool Collides(const QRect& r, const std::vector<QRect>& taken)
{
    // Only the new rectangle is trimmed, not the taken ones. A caption on rows 100 to 119 is
    // tested as 102 to 117, so a text ending at row 101 does not block it.
    const QRect ink = r.adjusted(0, 2, 0, -2);
    return std::any_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(ink); });
}

// Keeps captions inside the glass's frame and below the line under the title. A caption that would
// start at row 40 is refused, since the first row allowed is 46.
bool OnGlass(const QRect& r)
{
    return r.left() >= 8 && r.right() <= kW - 8 && r.top() >= kTitleBand + 2 && r.bottom() <= kH - 4;
}

// Where a caption may go besides the left of its field, in the order tried.
enum class CaptionRoom {
    Picture,   // left, right, above, then smaller on the left
    Field,     // left, smaller on the left, then right, then above
    Line,      // left, above, then smaller on the left
};

// Places a caption for a field whose live text has the given box and
// baseline: beside it on the left, on the same baseline, shrinking the text a
// little if it does not fit; then as room allows (see CaptionRoom) on its
// right on the same baseline, above the field in small print, or smaller
// still on the left. A caption never covers a live text, a key or a picture;
// when the only free room left is under other captions it is left out rather
// than printed over a value.
bool PlaceCaption(const QString& text, const QRect& fieldBox, int baseline, CaptionRoom room,
                  const std::vector<QRect>& hard, std::vector<QRect>& captions, PlacedCaption& c)
{
    c.Text = text;
    // Tests one size at one place: side below 0 is left, above 0 right, 0 above the field. Only a
    // success fills in the font and position and adds the rectangle to captions, so a failed try
    // leaves no trace for the next one.
    auto tryAt = [&](int px, int side, bool overCaptions) {
        const QFont f = PixelFont(kCaptionFamily, px);
        const QFontMetrics fm(f);
        const int w = fm.horizontalAdvance(text);
        QRect r;
        int base = baseline;
        if (side < 0) {
            // The text ends kCaptionGap pixels before the box. With the box at 200 and a text 60
            // wide it covers columns 134 to 193, leaving 194 to 199 free.
            r = QRect(fieldBox.left() - kCaptionGap - w, baseline - fm.ascent(), w, fm.height());
        } else if (side > 0) {
            // QRect::right() is the last column inside the rectangle, hence the + 1 before the
            // gap.
            r = QRect(fieldBox.right() + 1 + kCaptionGap, baseline - fm.ascent(), w, fm.height());
        } else {
            // The 10 keeps the caption of a field at the far left within OnGlass's limit of 8. One
            // row stays free between caption and box, and the baseline is now the caption's own,
            // not the field's.
            r = QRect(std::max(fieldBox.left(), 10), fieldBox.top() - 1 - fm.height(), w, fm.height());
            base = r.top() + fm.ascent();
        }
        // The hard rectangles bind in both passes; those of other captions only while overCaptions
        // is false.
        if (!OnGlass(r) || Collides(r, hard) || (!overCaptions && Collides(r, captions))) return false;
        c.Font = f;
        c.Rect = r;
        c.Baseline = base;
        c.BesideLeft = side < 0;
        captions.push_back(r);
        return true;
    };
    // Goes from the largest size down, so the first fit is also the biggest one.
    auto beside = [&](int side, int largest, int smallest, bool overCaptions) {
        for (int px = largest; px >= smallest; --px)
            if (tryAt(px, side, overCaptions)) return true;
        return false;
    };
    // The second pass, which may overlap other captions, starts only after every place and size of
    // the first has failed.
    for (bool overCaptions : {false, true}) {
        // Tries 20 down to 16 pixels; the smaller print used further on covers 15 down to 13.
        if (beside(-1, kCaptionPixels, kCaptionPixels - 4, overCaptions)) return true;
        switch (room) {
        case CaptionRoom::Picture:
            if (beside(+1, kCaptionPixels, kCaptionPixels - 4, overCaptions)) return true;
            if (tryAt(kAbovePixels, 0, overCaptions)) return true;
            break;
        case CaptionRoom::Field:
            // A caption of a row of fields stays on the row: on the left in
            // smaller print, else on the right, before it goes above.
            if (beside(-1, kCaptionPixels - 5, kCaptionMinPixels, overCaptions)) return true;
            if (beside(+1, kCaptionPixels, kCaptionPixels - 4, overCaptions)) return true;
            if (tryAt(kAbovePixels, 0, overCaptions)) return true;
            break;
        case CaptionRoom::Line:
            if (tryAt(kAbovePixels, 0, overCaptions)) return true;
            break;
        }
        // For Field these sizes were already tried in the switch, so this line matters to Picture
        // and Line.
        if (beside(-1, kCaptionPixels - 5, kCaptionMinPixels, overCaptions)) return true;
    }
    return false;
}

void DrawGlass(QPainter& p)
{
    QLinearGradient g(0, 0, 0, kH);
    g.setColorAt(0.0, ArtworkPalette::GlassTop());
    g.setColorAt(1.0, ArtworkPalette::GlassBottom());
    // A new QImage holds undefined pixels, so this fill has to cover the whole picture before
    // anything else is drawn.
    p.fillRect(QRect(0, 0, kW, kH), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ArtworkPalette::Frame(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3, kW - 6, kH - 6), 10, 10);
}

void DrawTitle(QPainter& p, const GRAPHICGROUP& page)
{
    const QRect r = TitleRect(page);
    p.setFont(TitleFont());
    p.setPen(ArtworkPalette::Title());
    p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, PageTitle(page));
    p.setPen(QPen(ArtworkPalette::Frame(), 1));
    // TitleRect ends 16 pixels before its right limit, so this sum comes to 10 pixels short of
    // that limit, be it the picture's edge or a return key.
    p.drawLine(QPointF(14, kTitleBand), QPointF(r.right() + 1 + 16 - 10, kTitleBand));
}

void DrawFace(QPainter& p, const BUTTONDATA& b)
{
    // The border follows the whole key while the clip is the part on the picture: a key hanging
    // over the edge is cut off there instead of getting a border along the edge. The text is
    // centred in the visible part.
    const QRect inside(b.Left + 1, b.Top + 1, b.Width - 1, b.Height - 1);
    const QRect visible = ButtonFaceRect(b);
    if (visible.isEmpty()) return;
    QLinearGradient g(0, visible.top(), 0, visible.bottom());
    g.setColorAt(0.0, ArtworkPalette::FaceTop());
    g.setColorAt(1.0, ArtworkPalette::FaceBottom());
    // The clip would otherwise stay in force for everything painted after this key.
    p.save();
    p.setClipRect(visible);
    p.setRenderHint(QPainter::Antialiasing);
    const double border = 1.5;
    p.setPen(QPen(ArtworkPalette::FaceBorder(), border));
    p.setBrush(g);
    // The border's outer side runs along the face's outermost pixels.
    p.drawRoundedRect(QRectF(inside).adjusted(border / 2, border / 2, -border / 2, -border / 2), 6, 6);
    const QString text = ButtonFaceText(b.Text);
    p.setFont(ButtonFaceFont(b));
    p.setPen(ArtworkPalette::FaceText());
    p.drawText(visible, Qt::AlignCenter, text);
    p.restore();
}

void DrawFieldBox(QPainter& p, const LiveText& t)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(t.Editable ? ArtworkPalette::EditBorder() : ArtworkPalette::FieldBorder(), 1));
    p.setBrush(ArtworkPalette::FieldBox());
    // The half pixel puts the middle of the 1-pixel pen on pixel centres; on whole coordinates
    // antialiasing would smear the line over two pixels.
    p.drawRoundedRect(QRectF(FieldBoxRect(t)).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.restore();
}

// Chains drawing functions, so one decoration can hold several dials and bars; what was added
// first is painted first and lies underneath. An empty Draw is replaced rather than wrapped,
// because calling an empty std::function throws.
void Append(PageDecoration& d, std::function<void(QPainter&)> more)
{
    if (!d.Draw) {
        d.Draw = std::move(more);
        return;
    }
    d.Draw = [first = std::move(d.Draw), more = std::move(more)](QPainter& p) {
        first(p);
        more(p);
    };
}

QImage NewPicture()
{
    // RGB32 has no transparency, so the corners around the drawing are filled with the glass
    // colour to blend into the page.
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(ArtworkPalette::Glass());
    return img;
}

}  // namespace

// Gives the name printed beside a field, the label going before the caption. A translated name is
// used as it is; otherwise a trailing "显示" is cut, but only from a caption: "电压显示" becomes "电压",
// while a caption that is just "显示" stays whole.
QString FieldName(const std::string& label, const std::string& caption)
{
    const std::string& name = label.empty() ? caption : label;
    // A translation is the name as the glass prints it.
    const QString translated = UiText(name);
    QString s = QString::fromStdString(name);
    if (translated != s) return translated.trimmed();
    s = s.trimmed();
    const QString shown = QStringLiteral("显示");
    if (label.empty() && s.endsWith(shown) && s.size() > shown.size()) s.chop(shown.size());
    return s;
}

// A name that ends in the return text is reduced to that text alone; whatever stands before it is
// not shown on the key.
QString ButtonFaceText(const std::string& name)
{
    const QString s = QString::fromStdString(name);
    const QString back = QString::fromUtf8(kReturnFace);
    return UiText(s.endsWith(back) ? back : s);
}

QString PageTitle(const GRAPHICGROUP& page)
{
    // Without a title the page is named after its background file, less folder and extension:
    // "图形/主页.bmp" gives "主页".
    if (page.Title.empty()) return QFileInfo(QString::fromStdString(page.Background)).completeBaseName();
    return UiText(page.Title);
}

QRect TitleRect(const GRAPHICGROUP& page)
{
    // The title keeps clear of a return key in the upper right corner.
    int right = kW;
    // Looks for the leftmost key that starts within the title band in the right half. If that key
    // is at 900, the title gets a width of 868 and ends at column 883, 16 pixels clear of it.
    for (const BUTTONDATA& b : page.Buttons)
        if (b.Top < kTitleBand && b.Left > kW / 2) right = std::min(right, b.Left);
    return QRect(16, 4, right - 32, kTitleBand - 6);
}

QFont TitleFont() { return PixelFont(kCaptionFamily, 22, true); }

// Starts at six tenths of the visible height, held between 10 and 22 pixels, and shrinks until the
// text fits between the margins: a face 30 high starts at 18, one 50 high at 22. At 10 it stops,
// whether the text fits or not.
QFont ButtonFaceFont(const BUTTONDATA& b)
{
    const QRect visible = ButtonFaceRect(b);
    const QString text = ButtonFaceText(b.Text);
    int px = std::clamp(visible.height() * 6 / 10, 10, 22);
    QFont f = PixelFont(kCaptionFamily, px, true);
    while (px > 10 && QFontMetrics(f).horizontalAdvance(text) > visible.width() - 2 * kFaceTextMargin) {
        --px;
        f = PixelFont(kCaptionFamily, px, true);
    }
    return f;
}

// For Left 100 and Width 80 a click acts on 101 to 179, and the face covers those same columns.
// The result is empty for a key wholly off the picture, which DrawFace relies on to skip it.
QRect ButtonFaceRect(const BUTTONDATA& b)
{
    // A click acts only strictly inside the rectangle (Left < x < Left +
    // Width): the face keeps off the left and top edges, where a touch misses.
    const QRect inside(b.Left + 1, b.Top + 1, b.Width - 1, b.Height - 1);
    return inside.intersected(QRect(0, 0, kW, kH));
}

// Maps a picture to its English variant in a subfolder: "图形/a.bmp" becomes "图形/en/a.bmp". Names
// outside that folder, and all names in other languages, come back unchanged.
std::string LanguagePictureName(const std::string& name, UiLanguage language)
{
    static const std::string folder = "图形/";
    if (language != UiLanguage::English || name.rfind(folder, 0) != 0) return name;
    return folder + "en/" + name.substr(folder.size());
}

// The width comes from a sample of digits, not from the current value, so the box and its caption
// stay put while the number changes.
LiveText ValueLiveText(const VALUEDATA& v)
{
    const QFont f = DeviceFont(v.FontName, v.FontSize);
    // Room for the numbers the laboratory's quantities reach: four digits of
    // r/min, three before the point of volts, amperes and settings.
    QString sample = v.Decimals > 0 ? QStringLiteral("888") : QStringLiteral("8888");
    // Two decimals give the sample "888.88". Beyond four decimals the sample grows no further.
    if (v.Decimals > 0) sample += QLatin1Char('.') + QString(std::min(v.Decimals, 4), QLatin1Char('8'));
    return TextBox(f, v.Top, v.Left, QFontMetrics(f).horizontalAdvance(sample), v.Editable);
}

LiveText ChoiceLiveText(const COMBOBOXDATA& c)
{
    const QFont f = DeviceFont(c.FontName, c.FontSize);
    const QFontMetrics fm(f);
    // The least width, which also serves a list with no items. Beyond it the widest item counts,
    // measured as translated, so the box suits the language in use.
    int w = fm.horizontalAdvance(QStringLiteral("开"));
    for (const std::string& item : c.Items) w = std::max(w, fm.horizontalAdvance(UiText(item)));
    return TextBox(f, c.Top, c.Left, w, c.Clickable);
}

LiveText StringLiveText(const STRINGDATA& s)
{
    const QFont f = DeviceFont(s.FontName, s.FontSize);
    // The text is not known while the picture is drawn, so eight full-width characters set the
    // room kept for it.
    return TextBox(f, s.Top, s.Left, QFontMetrics(f).horizontalAdvance(QStringLiteral("告警信息告警信息")), false);
}

// Works in two rounds: first every key, field and picture is entered in taken, then the captions
// are placed. Placing a caption earlier could put it where a later field or picture stands. The
// order of L.Fields, values, choices, strings, then date and time, is a rule that the caption
// loops here and the box loop in DrawBackground depend on.
PageLayout LayoutPage(const GRAPHICGROUP& page, const std::vector<QRect>& keepOut)
{
    PageLayout L;
    std::vector<QRect> taken = keepOut;
    std::vector<QRect> captions;
    for (const BUTTONDATA& b : page.Buttons) {
        const QRect r = QRect(b.Left, b.Top, b.Width, b.Height).intersected(QRect(0, 0, kW, kH));
        L.Buttons.push_back(r);
        taken.push_back(r);
    }
    for (const VALUEDATA& v : page.Values) L.Fields.push_back(ValueLiveText(v));
    for (const COMBOBOXDATA& c : page.Choices) L.Fields.push_back(ChoiceLiveText(c));
    for (const STRINGDATA& s : page.Strings) L.Fields.push_back(StringLiveText(s));
    // The clock's two texts come last and only reserve room: no loop below gives them a caption.
    if (page.HasClock) {
        const QFont df = DeviceFont(page.Date.FontName, page.Date.FontSize);
        const QFont tf = DeviceFont(page.Time.FontName, page.Time.FontSize);
        L.Fields.push_back(TextBox(df, page.Date.Top, page.Date.Left, QFontMetrics(df).horizontalAdvance(DateSample()),
                                   false));
        L.Fields.push_back(TextBox(tf, page.Time.Top, page.Time.Left, QFontMetrics(tf).horizontalAdvance(TimeSample()),
                                   false));
    }
    for (const LiveText& t : L.Fields) taken.push_back(FieldBoxRect(t));
    for (const IMAGEDATA& im : page.Images) {
        const QRect r(im.Left, im.Top, im.Width, im.Height);
        L.Pictures.push_back(r);
        taken.push_back(r);
    }

    // Walks L.Fields in step with the three loops below, so it has to advance for each entry, also
    // for one without a name.
    size_t field = 0;
    // Fields pass -1 as the picture and pictures -1 as the field, so a caption refers to one or
    // the other. Captions placed earlier take room from later ones, and one that finds no room is
    // not listed.
    auto place = [&](const QString& name, const QRect& box, int baseline, CaptionRoom room, int f, int pic) {
        PlacedCaption c;
        c.Field = f;
        c.Picture = pic;
        if (!name.isEmpty() && PlaceCaption(name, box, baseline, room, taken, captions, c))
            L.Captions.push_back(c);
    };
    for (const VALUEDATA& v : page.Values) {
        const LiveText& t = L.Fields[field];
        // t is bound before the call, so the order in which field++ and the other arguments are
        // evaluated makes no difference.
        place(FieldName(v.Label, v.Caption), FieldBoxRect(t), t.Baseline, CaptionRoom::Field, int(field++), -1);
    }
    for (const COMBOBOXDATA& c : page.Choices) {
        const LiveText& t = L.Fields[field];
        place(FieldName(c.Label, c.Caption), FieldBoxRect(t), t.Baseline, CaptionRoom::Field, int(field++), -1);
    }
    for (const STRINGDATA& s : page.Strings) {
        const LiveText& t = L.Fields[field];
        place(FieldName({}, s.Caption), FieldBoxRect(t), t.Baseline, CaptionRoom::Line, int(field++), -1);
    }
    int picture = 0;
    for (const IMAGEDATA& im : page.Images) {
        // Counted before the skip below, so the index still matches page.Images when some pictures
        // have no name.
        const int index = picture++;
        const QString name = FieldName(im.Label, im.Caption);
        if (name.isEmpty()) continue;
        const QFontMetrics fm(PixelFont(kCaptionFamily, kCaptionPixels));
        // Centres the text's height on the picture. For Top 100, Height 40, ascent 21 and descent
        // 5 the baseline is 100 + 20 + 8 = 128, and the text runs from 107 to 133 around the
        // middle at 120.
        const int baseline = im.Top + im.Height / 2 + (fm.ascent() - fm.descent()) / 2;
        place(name, QRect(im.Left, im.Top, im.Width, im.Height), baseline, CaptionRoom::Picture, -1, index);
    }
    return L;
}

// Paints from back to front: glass and title, decoration, field boxes, key faces, captions. The
// decoration's KeepOut must reach LayoutPage, or captions could land on a dial or scale.
QImage DrawBackground(const GRAPHICGROUP& page, const PageDecoration& decoration, bool withButtonFaces)
{
    QImage img(kW, kH, QImage::Format_RGB32);
    QPainter p(&img);
    DrawGlass(p);

    DrawTitle(p, page);

    const PageLayout L = LayoutPage(page, decoration.KeepOut);
    if (decoration.Draw) {
        // Keeps the pens, brushes and hints that the decoration sets from reaching the layers
        // painted after it.
        p.save();
        decoration.Draw(p);
        p.restore();
    }
    // Values and choices lead L.Fields, so this count frames just those two kinds; strings and the
    // clock are left without a box.
    const size_t boxes = page.Values.size() + page.Choices.size();
    for (size_t i = 0; i < boxes && i < L.Fields.size(); ++i) DrawFieldBox(p, L.Fields[i]);
    if (withButtonFaces)
        for (const BUTTONDATA& b : page.Buttons) DrawFace(p, b);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(ArtworkPalette::Caption());
    for (const PlacedCaption& c : L.Captions) {
        p.setFont(c.Font);
        p.drawText(QPoint(c.Rect.left(), c.Baseline), c.Text);
    }
    // Painting has to be finished before the image is handed on.
    p.end();
    return img;
}

QImage DrawPlatePicture(bool on)
{
    // A pressure plate: a link between two terminals, closed (red, upright)
    // when the function is switched in, swung open (grey) when it is out.
    QImage img = NewPicture();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF top(20, 8), bottom(20, 32);
    p.setPen(QPen(QColor(150, 160, 170), 1));
    p.setBrush(QColor(210, 200, 150));
    p.drawEllipse(top, 4.5, 4.5);
    p.drawEllipse(bottom, 4.5, 4.5);
    QPen link(on ? QColor(226, 52, 40) : QColor(128, 138, 150), 6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(link);
    if (on) {
        p.drawLine(top, bottom);
    } else {
        // The open link ends near (29, 24.7), about 11.6 pixels from the lower terminal's centre,
        // so a gap stays visible in spite of the thick round-ended pen.
        p.drawLine(top, QPointF(top.x() + 14 * std::sin(40 * kPi / 180), top.y() + 14 * std::cos(40 * kPi / 180) + 6));
    }
    // Drawn after the link, so the pivot shows on top of it.
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(240, 230, 180));
    p.drawEllipse(top, 2, 2);
    p.end();
    return img;
}

QImage DrawLampPicture(bool on)
{
    QImage img = NewPicture();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 130, 140), 2));
    p.setBrush(QColor(40, 44, 50));
    p.drawEllipse(QPointF(20, 20), 17, 17);
    // The gradient's centre lies up and left of the lamp's, which puts the bright spot off centre.
    // Beyond its radius of 16 the last colour simply continues.
    QRadialGradient g(QPointF(16, 15), 16);
    if (on) {
        g.setColorAt(0.0, QColor(255, 220, 200));
        g.setColorAt(0.35, QColor(255, 70, 40));
        g.setColorAt(1.0, QColor(170, 20, 10));
    } else {
        g.setColorAt(0.0, QColor(120, 80, 80));
        g.setColorAt(1.0, QColor(55, 24, 24));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(20, 20), 14, 14);
    p.end();
    return img;
}

namespace {

// Projects q on the line and clamps the foot to the segment. With a (0,0), b (10,0) and q (13,4),
// t is 1.3 and becomes 1, and the distance to b is 5. A segment of no length gives t = 0, the
// distance to a.
double PointToSegmentDistance(QPointF q, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0.0 ? std::clamp(QPointF::dotProduct(q - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = q - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// Each segment's ends must lie on different sides of the other's line. Segments lying along one
// line give zeros and count as not crossing; SegmentToRectDistance still gets 0 for an overlap
// there from its end point distances.
bool SegmentsCross(QPointF p1, QPointF p2, QPointF q1, QPointF q2)
{
    auto cross = [](QPointF o, QPointF a, QPointF b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    const double d1 = cross(q1, q2, p1), d2 = cross(q1, q2, p2);
    const double d3 = cross(p1, p2, q1), d4 = cross(p1, p2, q2);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Shared by the code that sizes the number boxes and the code that prints into them, so the two
// agree.
QFont ScaleNumberFont() { return PixelFont(kCaptionFamily, 15); }

}  // namespace

// Returns 0 when the segment touches or crosses the rectangle. If neither end is inside and no
// side is crossed, the shortest distance involves an end of the segment or a corner, so checking
// corners against the segment and both ends against the sides is enough.
double SegmentToRectDistance(QPointF a, QPointF b, const QRectF& r)
{
    if (r.contains(a) || r.contains(b)) return 0.0;
    const QPointF corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        const QPointF c = corners[i], n = corners[(i + 1) % 4];
        if (SegmentsCross(a, b, c, n)) return 0.0;
        best = std::min({best, PointToSegmentDistance(c, a, b), PointToSegmentDistance(a, c, n),
                         PointToSegmentDistance(b, c, n)});
    }
    return best;
}

// Computes the box of each major number, and gives an empty list if there is no angle function, no
// positive step or no range. Inner numbers stand outside the needle's sweep; the two end numbers
// stand inside it, turned past the ends of the scale.
std::vector<ScaleNumber> NeedleScaleNumbers(const NeedleScale& s)
{
    std::vector<ScaleNumber> numbers;
    if (!s.AngleDegrees || s.MajorStep <= 0.0 || s.Max <= s.Min) return numbers;
    const QFontMetricsF fm(ScaleNumberFont());
    const QPointF pivot(s.PivotX, s.PivotY);
    // Angle 0 points left and 90 straight up, since y grows downwards in the picture; angles
    // therefore increase clockwise.
    auto direction = [](double degrees) {
        const double a = degrees * kPi / 180.0;
        return QPointF(-std::cos(a), -std::sin(a));
    };
    auto needleAt = [&](double value) {
        return pivot + s.Length * direction(s.AngleDegrees(value));
    };
    const double clearance = s.NeedleWidth / 2.0 + 4.0;   // between the needle's edge and a number
    // Rounded because the division may fall just short: 0.3 / 0.1 is slightly under 3 in floating
    // point, and cutting it off would lose the last number.
    const int majors = static_cast<int>(std::lround((s.Max - s.Min) / s.MajorStep));
    for (int i = 0; i <= majors; ++i) {
        ScaleNumber n;
        n.Value = s.Min + i * s.MajorStep;
        // Six significant digits hide the rounding of the product above: 3 * 0.1 prints as 0.3.
        n.Text = QString::number(n.Value, 'g', 6);
        const QSizeF size(fm.horizontalAdvance(n.Text) + 4.0, fm.height());
        auto boxAt = [&](QPointF centre) { return QRectF(centre - QPointF(size.width(), size.height()) / 2.0, size); };
        const bool end = i == 0 || i == majors;
        if (!end) {
            // Outside the arc: the box's nearest side keeps the clearance
            // beyond the needle's tip.
            const double a = s.AngleDegrees(n.Value) * kPi / 180.0;
            // The last two terms are how far the box extends from its centre along the needle's
            // direction. Straight up, with length 100, clearance 6 and a box 20 high, the centre
            // lies at 100 + 6 + 10 = 116 and the lower side 6 pixels beyond the tip.
            const double reach = s.Length + clearance + size.width() / 2.0 * std::fabs(std::cos(a)) +
                                 size.height() / 2.0 * std::fabs(std::sin(a));
            n.Box = boxAt(pivot + reach * direction(s.AngleDegrees(n.Value)));
        } else {
            // Inside the arc, turned beyond the end position until the box
            // clears the needle standing there.
            const double endAngle = s.AngleDegrees(n.Value);
            // The sign that leads away from the rest of the scale. If the angles run from 45 to
            // 135, the first number turns below 45 and the last above 135; a scale running the
            // other way swaps the signs.
            const double away = i == 0 ? (s.AngleDegrees(s.Max) > endAngle ? -1.0 : 1.0)
                                       : (s.AngleDegrees(s.Min) < endAngle ? 1.0 : -1.0);
            const double radius = s.Length - 10.0 - size.width() / 2.0;
            const QPointF tip = needleAt(n.Value);
            // Takes the smallest turn that keeps the clearance, in half degrees. If none up to 60
            // does, the box stays at the last position tried.
            for (double turn = 0.0; turn <= 60.0; turn += 0.5) {
                n.Box = boxAt(pivot + radius * direction(endAngle + away * turn));
                if (SegmentToRectDistance(pivot, tip, n.Box) >= clearance) break;
            }
        }
        numbers.push_back(n);
    }
    return numbers;
}

// Prepares a needle instrument's scale: keep-out areas now, drawing later. A scale with a missing
// angle function, a step that is not positive or an empty range yields an empty decoration, which
// also keeps the divisions by the steps valid.
PageDecoration NeedleScaleDecoration(const NeedleScale& s)
{
    PageDecoration d;
    if (!s.AngleDegrees || s.MinorStep <= 0.0 || s.MajorStep <= 0.0 || s.Max <= s.Min) return d;
    auto at = [s](double value, double r) {
        const double a = s.AngleDegrees(value) * kPi / 180.0;
        return QPointF(s.PivotX - r * std::cos(a), s.PivotY - r * std::sin(a));
    };
    // The marks run inside the needle's sweep, its tip just reaching them;
    // the numbers stand where the needle never is.
    const double arc = s.Length - 4.0;
    // From the arc, major marks run 10 pixels inwards and minor marks 4.
    const double major = s.Length - 14.0;
    const double minor = s.Length - 8.0;
    const QFont numberFont = ScaleNumberFont();
    const QFont unitFont = PixelFont(kCaptionFamily, 14);
    const std::vector<ScaleNumber> numbers = NeedleScaleNumbers(s);
    // Covers the needle's upper half circle and a strip below the pivot for the hub and the unit.
    d.KeepOut.push_back(QRectF(s.PivotX - s.Length - 2, s.PivotY - s.Length - 2, 2 * s.Length + 4, s.Length + 30)
                            .toAlignedRect());
    // Added one by one, because the inner numbers stand beyond the arc's own rectangle.
    for (const ScaleNumber& n : numbers) d.KeepOut.push_back(n.Box.toAlignedRect());
    // Captures copies, since the function is called after this one has returned.
    Append(d, [=](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const int steps = 160;
        for (int i = 0; i <= steps; ++i) {
            // Steps evenly in value, not in angle, so the arc runs between the positions of Min
            // and Max also when AngleDegrees is not linear.
            const QPointF q = at(s.Min + (s.Max - s.Min) * i / steps, arc);
            if (i == 0)
                path.moveTo(q);
            else
                path.lineTo(q);
        }
        p.setPen(QPen(ArtworkPalette::Scale(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        const int minors = static_cast<int>(std::lround((s.Max - s.Min) / s.MinorStep));
        for (int i = 0; i <= minors; ++i) {
            const double v = s.Min + i * s.MinorStep;
            // std::remainder measures to the nearest multiple, so a value that rounding left just
            // below a major step still counts as major. With a MajorStep of 0.5 and Min 0, 0.5
            // gives 0 and is major, 0.7 gives 0.2 and is minor.
            const bool isMajor = std::fabs(std::remainder(v - s.Min, s.MajorStep)) < 1e-9;
            p.setPen(QPen(ArtworkPalette::Scale(), isMajor ? 3 : 1.5));
            p.drawLine(at(v, arc), at(v, isMajor ? major : minor));
        }
        p.setFont(numberFont);
        for (const ScaleNumber& n : numbers) p.drawText(n.Box, Qt::AlignCenter, n.Text);
        p.setPen(Qt::NoPen);
        p.setBrush(ArtworkPalette::Scale());
        p.drawEllipse(QPointF(s.PivotX, s.PivotY), 7, 7);
        if (!s.Unit.isEmpty()) {
            p.setFont(unitFont);
            p.setPen(ArtworkPalette::Scale());
            p.drawText(QRectF(s.PivotX - 60, s.PivotY + 9, 120, 20), Qt::AlignHCenter | Qt::AlignTop, s.Unit);
        }
    });
    return d;
}

// Adds a round dial to a decoration that may already hold others. A dial with no angle function,
// or with a radius or mark step that is not positive, leaves d untouched.
void AddDialFace(PageDecoration& d, const DialFace& dial)
{
    if (!dial.AngleDegrees || dial.Radius <= 0.0 || dial.MarkStep <= 0.0) return;
    const QFont labelFont = PixelFont(kCaptionFamily, 14);
    const QFontMetrics fm(labelFont);
    // With a radius of 100 and a font 20 high the labels centre at 118, and the keep-out square
    // reaches 138 from the pivot on each side.
    const double labelRadius = dial.Radius + 6.0 + fm.height() / 2.0 + 2.0;
    const double reach = labelRadius + fm.height();
    d.KeepOut.push_back(
        QRectF(dial.Pivot.x() - reach, dial.Pivot.y() - reach, 2 * reach, 2 * reach).toAlignedRect());
    Append(d, [dial, labelFont, labelRadius](QPainter& p) {
        auto at = [&](double value, double r) {
            const double a = dial.AngleDegrees(value) * kPi / 180.0;
            return QPointF(dial.Pivot.x() - r * std::cos(a), dial.Pivot.y() - r * std::sin(a));
        };
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(6, 14, 26));
        p.setPen(QPen(ArtworkPalette::Scale(), 2));
        p.drawEllipse(dial.Pivot, dial.Radius, dial.Radius);
        if (dial.ZeroSector > 0.0) {
            QPainterPath sector;
            const int n = 24;
            for (int i = 0; i <= n; ++i) {
                // Runs from -ZeroSector to +ZeroSector, so the dial's AngleDegrees has to accept
                // negative values.
                const QPointF q = at(-dial.ZeroSector + 2 * dial.ZeroSector * i / n, dial.Radius - 2);
                i == 0 ? sector.moveTo(q) : sector.lineTo(q);
            }
            p.setPen(QPen(QColor(60, 200, 90), 5, Qt::SolidLine, Qt::FlatCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(sector);
        }
        const int marks = static_cast<int>(std::lround(360.0 / dial.MarkStep));
        // Stops before 360, which would draw the mark at 0 again: a step of 30 gives 12 marks,
        // from 0 to 330.
        for (int i = 0; i < marks; ++i) {
            const double v = i * dial.MarkStep;
            p.setPen(QPen(ArtworkPalette::Scale(), 2));
            p.drawLine(at(v, dial.Radius), at(v, dial.Radius - 9));
        }
        p.setFont(labelFont);
        const QFontMetrics lm(labelFont);
        for (const auto& [value, text] : dial.Labels) {
            // Wide labels move outwards by a quarter of their width, to keep those at the sides
            // off the rim: a text 40 wide stands 10 pixels further out.
            const QPointF c = at(value, labelRadius + lm.horizontalAdvance(text) / 4.0);
            p.drawText(QRectF(c.x() - 30, c.y() - lm.height() / 2.0, 60, lm.height()), Qt::AlignCenter, text);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(ArtworkPalette::Scale());
        p.drawEllipse(dial.Pivot, 5, 5);
    });
}

void AddBarTrack(PageDecoration& d, const BarTrack& bar)
{
    const QFont nameFont = PixelFont(kCaptionFamily, 15);
    const QFontMetrics fm(nameFont);
    const QRectF track(bar.Left, bar.Top, bar.Right - bar.Left, bar.Bottom - bar.Top);
    // Takes in the ends of the zero line, which stick out 6 pixels on either side, and the name
    // printed under the track.
    d.KeepOut.push_back(track.adjusted(-16, -2, 16, fm.height() + 4).toAlignedRect());
    Append(d, [bar, track, nameFont](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ArtworkPalette::FieldBorder(), 1));
        p.setBrush(ArtworkPalette::FieldBox());
        p.drawRect(track);
        p.setPen(QPen(ArtworkPalette::Scale(), 2));
        // Zero is a row of the picture, like Top and Bottom, and not a value of the measured
        // quantity.
        p.drawLine(QPointF(track.left() - 6, bar.Zero), QPointF(track.right() + 6, bar.Zero));
        p.setFont(nameFont);
        p.drawText(QRectF(track.left() - 20, track.bottom() + 2, track.width() + 40, QFontMetrics(nameFont).height()),
                   Qt::AlignHCenter | Qt::AlignTop, bar.Name);
    });
}

// Accepts only names that stay below the folder they are joined to: no leading slash, no colon as
// in a drive letter, no ".." part and no empty part. "图形/a.bmp" passes; "图形/../a.bmp" and
// "图形//a.bmp" do not. A backslash counts as a separator on every platform.
bool SafeArtworkName(const std::string& name)
{
    const QString n = QString::fromStdString(name);
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) || n.startsWith(QLatin1Char('\\')) || n.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = n.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return std::none_of(parts.begin(), parts.end(), [](const QString& s) { return s == QLatin1String("..") || s.isEmpty(); });
}

std::vector<ArtworkFile> DrawScreenArtwork(const std::vector<ArtworkScreen>& screens)
{
    std::vector<ArtworkFile> files;
    std::set<std::string> names;
    // Keeps the first picture for each name. draw is called only for a new name, so pages that
    // share a file cost one drawing.
    auto add = [&](const std::string& name, auto draw) {
        if (name.empty() || !names.insert(name).second) return;
        files.push_back({name, draw()});
    };
    for (const ArtworkScreen& s : screens) {
        for (size_t i = 0; i < s.Tables.Pages.size(); ++i) {
            const GRAPHICGROUP& g = s.Tables.Pages[i];
            const PageDecoration d = s.Decoration ? s.Decoration(static_cast<int>(i)) : PageDecoration{};
            add(g.Background, [&] { return DrawBackground(g, d); });
        }
    }
    for (const ArtworkScreen& s : screens) {
        for (const GRAPHICGROUP& g : s.Tables.Pages) {
            for (const IMAGEDATA& im : g.Images) {
                // Clickable pictures are plates, the others indicator lamps.
                if (im.Clickable) {
                    add(im.OnPicture, [] { return DrawPlatePicture(true); });
                    add(im.OffPicture, [] { return DrawPlatePicture(false); });
                } else {
                    add(im.OnPicture, [] { return DrawLampPicture(true); });
                    add(im.OffPicture, [] { return DrawLampPicture(false); });
                }
            }
        }
    }
    // Added last, so these four standard pictures are drawn only if no page has claimed the name
    // already.
    add("图形/压板投.bmp", [] { return DrawPlatePicture(true); });
    add("图形/压板退.bmp", [] { return DrawPlatePicture(false); });
    add("图形/指示灯亮.bmp", [] { return DrawLampPicture(true); });
    add("图形/指示灯灭.bmp", [] { return DrawLampPicture(false); });
    return files;
}

// Stops at the first failure and returns false; files written before it stay in place. error may
// be null.
bool WriteArtwork(const std::vector<ArtworkFile>& files, const QString& dataRoot, QString* error)
{
    const QDir root(dataRoot);
    for (const ArtworkFile& f : files) {
        if (!SafeArtworkName(f.Name)) {
            if (error) *error = QStringLiteral("refused picture name %1").arg(QString::fromStdString(f.Name));
            return false;
        }
        // Qt's paths use forward slashes, so a name from the tables written with backslashes still
        // ends up in its folder.
        const QString path = root.filePath(QString::fromStdString(f.Name).replace(QLatin1Char('\\'), QLatin1Char('/')));
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            if (error) *error = QStringLiteral("cannot create %1").arg(QFileInfo(path).absolutePath());
            return false;
        }
        // Whole file or nothing: write beside it, then put it in place.
        const QString temp = path + QStringLiteral(".new");
        // The format is named because Qt would otherwise guess it from the suffix, and ".new"
        // tells it nothing.
        if (!f.Image.save(temp, "BMP")) {
            QFile::remove(temp);
            if (error) *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        // QFile::rename does not overwrite an existing file, so the old picture has to go first.
        QFile::remove(path);
        if (!QFile::rename(temp, path)) {
            QFile::remove(temp);
            if (error) *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    return true;
}

}  // namespace gl
