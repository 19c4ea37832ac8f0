/*
 * Paints the fixed bitmaps of the desk: the one-line diagram, the device cabinets and the meter
 * faces. DrawDeskArtwork gathers them and pairs each image with the file name the desk tables give
 * it. Breakers, device plates and dial marks take their places from the same tables and angle
 * function the desk uses, while much of the remaining scheme has fixed coordinates in the layout's
 * reference frame. The helpers share the painter they are given and leave its pen, brush and font
 * changed, so a caller sets what it needs before painting again. Paint order matters throughout,
 * because filled shapes hide the wire ends beneath them.
 */
#include "ui/artwork_desk.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>

#include "desk/controls.h"
#include "desk/labels.h"
#include "desk/layout.h"
#include "ui/fonts.h"
#include "ui/language.h"

namespace gl {

namespace {

// The point size handed to DeviceFont is only a placeholder, since setPixelSize replaces it. Sizes
// are rounded to whole pixels and held at 1 or more because Qt rejects a pixel size of 0 or less.
QFont Pixels(const char* family, double pixels, bool bold = false)
{
    QFont f = DeviceFont(family, 9);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setBold(bold);
    return f;
}

// Turns the desk's own face point into Qt's type. Going through DialPoint keeps arc, marks and
// numbers on one geometry.
QPointF Dial(double theta, double radius)
{
    const FacePoint p = DialPoint(theta, radius);
    return {p.X, p.Y};
}

// Marks of a face, in the unit the face reads.
struct FaceMarks {
    // Steps between the short marks, the long marks and the printed numbers. Major and Numbers
    // should be whole multiples of Minor, because DrawMeterFace visits only multiples of Minor.
    double Minor, Major, Numbers;
};

// The first matching case wins, so the order counts: a frequency meter ignores its range, and a
// range reaching below 0 ignores its width. A meter from -5 to 5 spans 10 but is numbered -5,
// -2.5, 0, 2.5, 5. The tests read the meter's own Min and Max, without FaceOffset.
FaceMarks MarksFor(const DeskMeterEntry& m)
{
    const double span = m.Max - m.Min;
    if (m.Kind == MeterKind::Frequency) return {1.0, 5.0, 5.0};
    if (m.Min < 0) return {0.5, 2.5, 2.5};
    // The span tests run from wide to narrow, so each one catches only what the wider ones let
    // through. A range of 0 to 450 gets marks every 30 and numbers at 0, 150, 300 and 450.
    if (span >= 400) return {30.0, 150.0, 150.0};
    if (span >= 250) return {20.0, 100.0, 100.0};
    if (span >= 10) return {0.5, 2.0, 2.0};
    if (span >= 5) return {0.25, 1.0, 1.0};
    return {0.2, 1.0, 1.0};
}

// std::remainder gives the signed distance to the nearest multiple, so a value just under a
// multiple passes as well as one just over it. The tolerance grows with the step, which must not
// be 0.
bool IsMultiple(double v, double step)
{
    return std::fabs(std::remainder(v, step)) < 1e-6 * step;
}

// A value within rounding error of 0 prints as a plain 0, never as -0 or a tiny exponent. Others
// keep four significant digits without trailing zeros, so 2.50 prints as 2.5; from 10000 up the
// format would turn to exponents.
QString Number(double v)
{
    if (std::fabs(v) < 1e-9) return QStringLiteral("0");
    return QString::number(v, 'g', 4);
}

// DrawCabinet indexes both name tables with a device number below kDevicePictureCount, so a
// cabinet added to one table alone stops the build here.
static_assert(std::size(kCabinetNames) == kDevicePictureCount && std::size(kCabinetScreens) == kDevicePictureCount);

// A text in box: in font, made smaller (down to 60 %) until it fits the
// box's width.
void DrawFitted(QPainter& p, const QRectF& box, int flags, const QString& text, QFont font)
{
    // The font must carry a pixel size, as those from Pixels do; a font set in points reports -1
    // and would never be shrunk.
    const double largest = font.pixelSize();
    // A 17 pixel font is tried at 17, 16 and so on down to 11, since 10 is below 60 % of 17. If
    // even the last size is too wide, the text is still drawn at that size and may run past the
    // box.
    for (double px = largest; px > largest * 0.6; --px) {
        font.setPixelSize(static_cast<int>(px));
        if (QFontMetricsF(font).horizontalAdvance(text) <= box.width()) break;
    }
    p.setFont(font);
    p.drawText(box, flags, text);
}

// --- the one-line diagram, drawn in the reference frame -----------------

constexpr double kUpperY = 144.5;    // circuit I, 2QF .. 5QF and 8QF
constexpr double kLowerY = 270.5;    // circuit II, 3QF .. 7QF
constexpr double kGenY = 202.5;      // the generator and 1QF
constexpr double kLoadY = 225.5;     // 9QF
constexpr double kGenBusX = 445.0;
constexpr double kSystemBusX = 1062.0;
constexpr double kTieX = 631.5;      // 4QF, between the midpoints K1 and K2
constexpr double kBusTop = 124.0;
constexpr double kBusBottom = 292.0;

// Left and Top are the ellipse's corner, so half its size is added. The name must exist in the
// desk's ellipse table: the lookup result is used as an index without a check.
QPointF EllipseCentre(const char* name)
{
    const DeskEllipse& e = DeskEllipses()[static_cast<std::size_t>(*FindDeskEllipse(name))];
    return {e.Left + kEllipseSize / 2.0, e.Top + kEllipseSize / 2.0};
}

// The flat cap ends a wire exactly at its given point, so callers can stop it at a symbol's edge.
void Wire(QPainter& p, QPointF a, QPointF b, double width = 2.2)
{
    p.setPen(QPen(DeskPalette::Ink(), width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
}

// A breaker's housing around its close and trip ellipses, with its name.
void Breaker(QPainter& p, const char* close, const char* trip, const QString& name, bool vertical)
{
    const QPointF a = EllipseCentre(close);
    const QPointF b = EllipseCentre(trip);
    // Two centres on one level span a box of no height; the 18 pixels added on each side make it a
    // housing. Centres 40 apart give 76 by 36. normalized() allows the trip ellipse to lie left of
    // or above the close one.
    const QRectF box = QRectF(a, b).normalized().adjusted(-18, -18, 18, 18);
    p.setPen(QPen(DeskPalette::Ink(), 1.6));
    p.setBrush(QColor(250, 250, 246));
    p.drawRoundedRect(box, 4, 4);
    p.setFont(Pixels("楷体", 15, true));
    p.setPen(DeskPalette::Ink());
    // A vertical housing has its wire running out below, so the name goes to its right instead of
    // underneath.
    if (vertical)
        p.drawText(QRectF(box.right() + 4, box.center().y() - 10, 44, 20), Qt::AlignLeft | Qt::AlignVCenter, name);
    else
        p.drawText(QRectF(box.center().x() - 30, box.bottom() + 1, 60, 18), Qt::AlignHCenter | Qt::AlignTop, name);
}

// A line section: a slim impedance box on the wire.
void Section(QPainter& p, double x0, double x1, double y)
{
    // The box is filled and so hides the wire behind it; call this after the Wire it sits on.
    p.setPen(QPen(DeskPalette::Ink(), 1.6));
    p.setBrush(QColor(250, 250, 246));
    p.drawRect(QRectF(x0, y - 6, x1 - x0, 12));
}

void Node(QPainter& p, QPointF c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(DeskPalette::Ink());
    p.drawEllipse(c, 4.5, 4.5);
}

void Machine(QPainter& p, QPointF c, double r, const QString& letter)
{
    p.setPen(QPen(DeskPalette::Ink(), 2.2));
    p.setBrush(QColor(250, 250, 246));
    p.drawEllipse(c, r, r);
    // The letter scales with the circle: a radius of 18 gives a 19 pixel font.
    p.setFont(Pixels("微软雅黑", r * 1.05, true));
    p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, letter);
}

// Works in reference coordinates and relies on the caller having scaled the painter. The layers go
// down in order: meter panel, wires with their sections and nodes, breaker housings, then the
// buses.
void DrawScheme(QPainter& p)
{
    const QFont small = Pixels("楷体", 14);

    // The meter panel along the top, one frame a meter.
    p.setPen(Qt::NoPen);
    p.setBrush(DeskPalette::MeterPanel());
    p.drawRect(QRectF(0, 0, kLayoutReferenceWidth, 128));
    p.setPen(QPen(QColor(170, 176, 164), 1));
    p.drawLine(QPointF(0, 128), QPointF(kLayoutReferenceWidth, 128));
    for (int i = 0; i < kDeskMeterCount; ++i) {
        // Meters stand 95 apart and a frame is 92 wide, starting 6 left of its meter, which leaves
        // a gap of 3. Frame 0 covers x 17 to 109 and frame 1 starts at 112.
        const QRectF frame(23 + 95 * i - 6, 4, 92, 121);
        p.setPen(QPen(QColor(184, 188, 178), 1));
        p.setBrush(QColor(232, 235, 227));
        p.drawRoundedRect(frame, 5, 5);
        // The value label sits in a window under its meter.
        p.setPen(QPen(QColor(160, 166, 154), 1));
        p.setBrush(QColor(246, 248, 242));
        p.drawRoundedRect(QRectF(23 + 95 * i + 4, 106, 72, 18), 3, 3);
    }

    // Generator set: the DC motor turning the generator.
    const QPointF gen(50, kGenY);
    const QPointF motor(50, 258);
    p.setPen(QPen(DeskPalette::Ink(), 2.0));
    p.drawLine(QPointF(gen.x() - 3, gen.y() + 18), QPointF(motor.x() - 3, motor.y() - 15));
    p.drawLine(QPointF(gen.x() + 3, gen.y() + 18), QPointF(motor.x() + 3, motor.y() - 15));
    Machine(p, gen, 18, QStringLiteral("G"));
    Machine(p, motor, 15, QStringLiteral("M"));
    p.setPen(DeskPalette::Ink());
    DrawFitted(p, QRectF(6, 276, 88, 18), Qt::AlignHCenter | Qt::AlignTop, UiText(std::string_view(kDiagramPrimeMover)), small);

    // Generator breaker to the generator-side bus.
    const QPointF qf1 = EllipseCentre("QF1H");
    // The wire stops 10 short of the ellipse centre, which is already inside the housing's 18
    // pixel margin, so the Breaker call below covers its end.
    Wire(p, QPointF(gen.x() + 18, kGenY), QPointF(qf1.x() - 10, kGenY));
    Wire(p, QPointF(EllipseCentre("QF1T").x() + 10, kGenY), QPointF(kGenBusX, kGenY));
    Breaker(p, "QF1H", "QF1T", QStringLiteral("1QF"), false);

    // Circuit I: 2QF, section 1, K1, section 2, 5QF.
    Wire(p, QPointF(kGenBusX, kUpperY), QPointF(EllipseCentre("QF2H").x(), kUpperY));
    // Wires on the circuits run right up to ellipse centres and leave the stretch between close
    // and trip open. The housings painted further down hide those ends, so the breakers have to
    // come after every wire.
    Wire(p, QPointF(EllipseCentre("QF2T").x(), kUpperY), QPointF(EllipseCentre("QF5H").x(), kUpperY));
    Wire(p, QPointF(EllipseCentre("QF5T").x(), kUpperY), QPointF(kSystemBusX, kUpperY));
    Section(p, 556, 600, kUpperY);
    Section(p, 760, 860, kUpperY);
    // Circuit II: 3QF, section 3, K2, 6QF, the far bus, section 4, 7QF.
    Wire(p, QPointF(kGenBusX, kLowerY), QPointF(EllipseCentre("QF3H").x(), kLowerY));
    Wire(p, QPointF(EllipseCentre("QF3T").x(), kLowerY), QPointF(EllipseCentre("QF6H").x(), kLowerY));
    Wire(p, QPointF(EllipseCentre("QF6T").x(), kLowerY), QPointF(EllipseCentre("QF7H").x(), kLowerY));
    Wire(p, QPointF(EllipseCentre("QF7T").x(), kLowerY), QPointF(kSystemBusX, kLowerY));
    Section(p, 556, 600, kLowerY);
    Section(p, 820, 900, kLowerY);
    // The tie 4QF between the midpoints.
    Wire(p, QPointF(kTieX, kUpperY), QPointF(kTieX, kLowerY));
    Node(p, QPointF(kTieX, kUpperY));
    Node(p, QPointF(kTieX, kLowerY));
    Node(p, QPointF(790, kLowerY));   // the far bus between 6QF and 7QF

    // The midpoint's name K1 is printed across circuit I: the wire gives way.
    p.setPen(Qt::NoPen);
    p.setBrush(DeskPalette::Paper());
    // The cleared strip is 6 high, enough for the 2.2 wide wire, and ends at x 627, exactly the
    // left edge of the node at 631.5 with its radius of 4.5. It must follow the wire it
    // interrupts.
    p.drawRect(QRectF(607, kUpperY - 3, 20, 6));

    // 8QF to the infinite system, 9QF to the local load.
    Wire(p, QPointF(kSystemBusX, kUpperY), QPointF(EllipseCentre("QF8H").x(), kUpperY));
    const QPointF source(1290, kUpperY);
    Wire(p, QPointF(EllipseCentre("QF8T").x(), kUpperY), QPointF(source.x() - 24, kUpperY));
    p.setPen(QPen(DeskPalette::Ink(), 2.2));
    p.setBrush(QColor(250, 250, 246));
    p.drawEllipse(source, 24, 24);
    p.drawEllipse(source, 17, 17);
    p.setFont(Pixels("微软雅黑", 20, true));
    p.drawText(QRectF(source.x() - 17, source.y() - 17, 34, 34), Qt::AlignCenter, QStringLiteral("∞"));
    Wire(p, QPointF(kSystemBusX, kLoadY), QPointF(EllipseCentre("QF9H").x(), kLoadY));
    const double loadX = 1226;
    Wire(p, QPointF(EllipseCentre("QF9T").x(), kLoadY), QPointF(loadX, kLoadY));
    // The line runs 4 pixels into the arrowhead, whose base is at 30 below the load wire, so no
    // gap shows between them.
    Wire(p, QPointF(loadX, kLoadY), QPointF(loadX, kLoadY + 34));
    QPainterPath arrow;
    arrow.moveTo(loadX - 9, kLoadY + 30);
    arrow.lineTo(loadX + 9, kLoadY + 30);
    arrow.lineTo(loadX, kLoadY + 48);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(DeskPalette::Ink());
    p.drawPath(arrow);

    for (const auto& [close, trip, name] :
         {std::tuple{"QF2H", "QF2T", "2QF"}, std::tuple{"QF3H", "QF3T", "3QF"}, std::tuple{"QF5H", "QF5T", "5QF"},
          std::tuple{"QF6H", "QF6T", "6QF"}, std::tuple{"QF7H", "QF7T", "7QF"}, std::tuple{"QF8H", "QF8T", "8QF"},
          std::tuple{"QF9H", "QF9T", "9QF"}})
        Breaker(p, close, trip, QString::fromUtf8(name), false);
    Breaker(p, "QF4H", "QF4T", QStringLiteral("4QF"), true);

    // The two buses.
    for (const auto& [x, name] : {std::pair{kGenBusX, kDiagramGeneratorBus}, std::pair{kSystemBusX, kDiagramSystemBus}}) {
        p.setPen(Qt::NoPen);
        p.setBrush(DeskPalette::Bus());
        // Painted after the wires, the bar covers the points where they meet at the bus centre
        // line, and it reaches past both circuits at 144.5 and 270.5.
        p.drawRect(QRectF(x - 3, kBusTop, 6, kBusBottom - kBusTop));
        p.setFont(small);
        p.setPen(DeskPalette::Ink());
        p.drawText(QRectF(x - 50, kBusBottom + 2, 100, 18), Qt::AlignHCenter | Qt::AlignTop, UiText(std::string_view(name)));
    }

    // The automatic devices below the scheme, and the keys under them.
    p.setPen(QPen(QColor(170, 180, 166), 1, Qt::DashLine));
    p.drawLine(QPointF(10, 345), QPointF(kLayoutReferenceWidth - 10, 345));
    p.setFont(Pixels("楷体", 16, true));
    p.setPen(DeskPalette::Ink());
    p.drawText(QRectF(14, 350, 300, 22), Qt::AlignLeft | Qt::AlignVCenter, UiText(std::string_view(kDiagramDevices)));
    // Only a mounting plate 6 pixels larger on each side is painted here; the cabinets are
    // separate bitmaps from DrawDeviceCabinet.
    for (const DeskPicture& d : DevicePictures()) {
        p.setPen(QPen(QColor(150, 160, 146), 1));
        p.setBrush(QColor(214, 222, 210));
        p.drawRoundedRect(QRectF(d.Left - 6, kDevicePictureTop - 6, kDevicePictureWidth + 12, kDevicePictureHeight + 12), 6, 6);
    }
    // Each pair names the leftmost and rightmost key of a group. A group of one names the same key
    // twice, and its plate is then just the 52 pixel margin wide.
    for (const auto& [first, last] : {std::pair{"TSStart", "TSDown"}, std::pair{"LCStart", "LCDown"},
                                      std::pair{"TQStart", "TQStart"}}) {
        const QPointF a = EllipseCentre(first);
        const QPointF b = EllipseCentre(last);
        p.setPen(QPen(QColor(150, 160, 146), 1));
        p.setBrush(QColor(214, 222, 210));
        // Only the horizontal extent follows the ellipses; top and height are fixed, so keys moved
        // vertically need these numbers changed too.
        p.drawRoundedRect(QRectF(a.x() - 26, 553, b.x() - a.x() + 52, 56), 6, 6);
    }
}

// Coordinates are the picture's own pixels, without scaling. The device number indexes the name
// tables directly, so it must already be in range; DrawDeviceCabinet clamps it.
void DrawCabinet(QPainter& p, int device)
{
    const QRectF body(0, 0, kDevicePictureWidth, kDevicePictureHeight);
    QLinearGradient steel(0, 0, kDevicePictureWidth, 0);
    steel.setColorAt(0.0, QColor(196, 202, 208));
    steel.setColorAt(0.5, QColor(226, 230, 234));
    steel.setColorAt(1.0, QColor(188, 194, 200));
    p.fillRect(body, steel);
    p.setPen(QPen(QColor(96, 104, 112), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(body.adjusted(1, 1, -1, -1));
    // Name plate.
    const QRectF plate(20, 8, 230, 24);
    p.setPen(QPen(QColor(90, 70, 30), 1));
    p.setBrush(QColor(236, 214, 150));
    p.drawRoundedRect(plate, 3, 3);
    p.setPen(QColor(60, 40, 10));
    DrawFitted(p, plate.adjusted(4, 0, -4, 0), Qt::AlignCenter, UiText(std::string_view(kCabinetNames[device])), Pixels("楷体", 17, true));
    // The touch screen.
    const QRectF screen(28, 40, 150, 90);
    QLinearGradient glass(0, screen.top(), 0, screen.bottom());
    glass.setColorAt(0.0, ArtworkPalette::GlassTop());
    glass.setColorAt(1.0, ArtworkPalette::GlassBottom());
    p.setPen(QPen(QColor(40, 44, 50), 4));
    p.setBrush(glass);
    p.drawRoundedRect(screen, 4, 4);
    p.setPen(ArtworkPalette::Title());
    // The box leaves out 4 pixels at each side and starts 6 down. The text is aligned to the top
    // to stay above the rule drawn 30 below the screen's edge.
    DrawFitted(p, screen.adjusted(4, 6, -4, -50), Qt::AlignHCenter | Qt::AlignTop, UiText(std::string_view(kCabinetScreens[device])),
               Pixels("微软雅黑", 15, true));
    p.setPen(QPen(ArtworkPalette::Frame(), 1));
    p.drawLine(QPointF(screen.left() + 10, screen.top() + 30), QPointF(screen.right() - 10, screen.top() + 30));
    // Rows start 40, 55 and 70 below the screen's top and are 10 high, so the last ends 10 above
    // its lower edge. The left box stands for a key and the right one for a field, in the colours
    // of the real pages.
    for (int row = 0; row < 3; ++row) {
        p.setPen(Qt::NoPen);
        p.setBrush(ArtworkPalette::FaceBottom());
        p.drawRoundedRect(QRectF(screen.left() + 12, screen.top() + 40 + row * 15, 56, 10), 2, 2);
        p.setBrush(ArtworkPalette::FieldBox());
        p.drawRoundedRect(QRectF(screen.left() + 80, screen.top() + 40 + row * 15, 56, 10), 2, 2);
    }
    // Lamps and keys beside the screen.
    const QColor lamps[3] = {QColor(60, 200, 90), QColor(240, 190, 40), QColor(220, 50, 40)};
    for (int i = 0; i < 3; ++i) {
        const QPointF c(205 + i * 18, 52);
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(lamps[i]);
        p.drawEllipse(c, 5.5, 5.5);
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            p.setPen(QPen(QColor(90, 96, 104), 1));
            p.setBrush(QColor(240, 242, 244));
            p.drawRoundedRect(QRectF(196 + c * 18, 70 + r * 18, 14, 14), 2, 2);
        }
    // Ventilation and the cabinet's feet.
    p.setPen(QPen(QColor(140, 148, 156), 2));
    for (int i = 0; i < 8; ++i) p.drawLine(QPointF(40 + i * 24, 146), QPointF(54 + i * 24, 146));
    p.setPen(QPen(QColor(140, 148, 156), 1));
    p.drawLine(QPointF(6, 138), QPointF(kDevicePictureWidth - 6, 138));
}

}  // namespace

// Paints one square face on a quarter circle. Marks are counted in the values printed on the face,
// while their angles come from the same NeedleAngle the meter uses, so a mark lies where the
// needle points for that value.
QImage DrawMeterFace(const DeskMeterEntry& m)
{
    QImage img(kMeterFaceSize, kMeterFaceSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the whole face is filled before anything is painted.
    img.fill(QColor(250, 248, 240));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(QColor(80, 84, 90), 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel offset centres the 1 pixel pen on a pixel row, which keeps the border sharp
    // under antialiasing.
    p.drawRect(QRectF(0.5, 0.5, kMeterFaceSize - 1, kMeterFaceSize - 1));

    // The face prints the meter's value less FaceOffset: with a range of 45 to 55 and an offset of
    // 50 it would read -5 to 5.
    const double lo = m.Min - m.FaceOffset;
    const double hi = m.Max - m.FaceOffset;
    // Adds the offset back, because NeedleAngle expects the meter's value and not the printed one.
    auto theta = [&](double faceValue) { return NeedleAngle(m, faceValue + m.FaceOffset); };
    const FaceMarks marks = MarksFor(m);

    QPainterPath arc;
    // Sixty chords of 1.5 degrees each pass for a smooth quarter arc.
    for (int i = 0; i <= 60; ++i) {
        const QPointF q = Dial(1.5707963 * i / 60, 50.0);
        i == 0 ? arc.moveTo(q) : arc.lineTo(q);
    }
    p.setPen(QPen(DeskPalette::Ink(), 1.2));
    p.drawPath(arc);

    // Numbers outside the arc, where the needle never lies; the two end
    // numbers beside the arc's ends (under the left end, right of the top
    // one) so the scale keeps clear of the face's edges.
    const QFont numberFont = Pixels("微软雅黑", 9);
    const QFontMetricsF fm(numberFont);
    p.setFont(numberFont);
    // Marks are counted as whole multiples of Minor, so rounding does not build up along the scale
    // and 0 gets a mark whenever it is in range. A range of -2.5 to 2.5 in steps of 0.5 gives k
    // from -5 to 5. The small allowance keeps an end mark that division leaves a hair outside.
    const int first = static_cast<int>(std::ceil((lo - 1e-9) / marks.Minor));
    const int last = static_cast<int>(std::floor((hi + 1e-9) / marks.Minor));
    for (int k = first; k <= last; ++k) {
        const double v = k * marks.Minor;
        const double t = theta(v);
        // Leaves out marks off the quarter circle; the upper limit is slightly above a right angle
        // so the full-scale mark survives rounding.
        if (t < -1e-9 || t > 1.5707964) continue;
        const bool major = IsMultiple(v, marks.Major);
        p.setPen(QPen(DeskPalette::Ink(), major ? 1.4 : 0.8));
        p.drawLine(Dial(t, 50.0), Dial(t, major ? 42.0 : 46.0));
        if (!IsMultiple(v, marks.Numbers)) continue;
        const QString text = Number(v);
        // The box of the ink itself, measured from the text's baseline origin, so digits are
        // centred by what is visible and not by the font's line height.
        const QRectF ink = fm.tightBoundingRect(text);
        QPointF centre = Dial(t, 56.5);
        // The angle is in radians: below 0.12, about 7 degrees, the number goes under the arc's
        // left end, and above 1.45, about 83 degrees, to the right of its top end. The test looks
        // at the angle alone, so an inner mark that close to an end is placed the same way.
        if (t < 0.12) {
            const QPointF end = Dial(t, 50.0);
            centre = QPointF(std::max(end.x(), 2.0 + ink.width() / 2), end.y() + 4.0 + ink.height() / 2);
        } else if (t > 1.45) {
            const QPointF end = Dial(t, 50.0);
            centre = QPointF(end.x() + 4.0 + ink.width() / 2, std::max(end.y(), 2.0 + ink.height() / 2));
        }
        QRectF box(centre.x() - ink.width() / 2, centre.y() - ink.height() / 2, ink.width(), ink.height());
        // Last guard against the border: the number is pushed back until it lies at least 1.5
        // pixels inside the image.
        box.moveLeft(std::clamp(box.left(), 1.5, kMeterFaceSize - 1.5 - box.width()));
        box.moveTop(std::clamp(box.top(), 1.5, kMeterFaceSize - 1.5 - box.height()));
        p.setPen(DeskPalette::Ink());
        // drawText takes the baseline origin, so the ink's own offset is subtracted to land the
        // visible digits exactly in the box.
        p.drawText(QPointF(box.left() - ink.left(), box.top() - ink.top()), text);
    }
    // The unit under the pivot, and the pivot's cap.
    p.setFont(Pixels("微软雅黑", 10, true));
    p.setPen(QColor(150, 30, 20));
    p.drawText(QRectF(44, 64, 35, 14), Qt::AlignHCenter | Qt::AlignVCenter, QString::fromUtf8(m.Unit));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 64, 70));
    p.drawEllipse(QPointF(kNeedlePivot, kNeedlePivot), 3.5, 3.5);
    // Painting is finished before the image is handed on, so no painter is still active on it.
    p.end();
    return img;
}

QImage DrawDeskDiagram()
{
    QImage img(kDiagramWidth, kDiagramHeight, QImage::Format_RGB32);
    img.fill(DeskPalette::Paper());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Drawn in the controls' reference frame; the window stretches the
    // bitmap by its own size over this one, the controls by theirs over the
    // reference, so both meet.
    p.scale(double(kDiagramWidth) / kLayoutReferenceWidth, double(kDiagramHeight) / kLayoutReferenceHeight);
    // The two scale factors are independent; if the bitmap and the reference frame differ in
    // proportion, circles come out slightly oval here.
    DrawScheme(p);
    p.end();
    return img;
}

// A device number out of range draws the nearest cabinet instead of failing: -1 gives the first
// one.
QImage DrawDeviceCabinet(int device)
{
    QImage img(kDevicePictureWidth, kDevicePictureHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawCabinet(p, std::clamp(device, 0, kDevicePictureCount - 1));
    p.end();
    return img;
}

std::vector<ArtworkFile> DrawDeskArtwork()
{
    std::vector<ArtworkFile> files;
    files.push_back({kDeskDiagramFile, DrawDeskDiagram()});
    // The file name and the drawing are joined only by the index, so DevicePictures and the
    // cabinet name tables must list the devices in the same order.
    for (int i = 0; i < kDevicePictureCount; ++i) files.push_back({DevicePictures()[static_cast<std::size_t>(i)].File, DrawDeviceCabinet(i)});
    // Meters may share a face file, and only the first one listed draws it. Meters that name the
    // same file therefore need the same range, offset, kind and unit, or the others would show
    // wrong marks.
    std::set<std::string> faces;
    for (const DeskMeterEntry& m : DeskMeters())
        if (faces.insert(m.FaceFile).second) files.push_back({m.FaceFile, DrawMeterFace(m)});
    return files;
}

}  // namespace gl
