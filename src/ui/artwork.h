#pragma once
// Our own drawing of every bitmap a device screen loads: the page backgrounds
// (glass, frame, title, the face of each touch button under its hit
// rectangle, the name of each field beside where its live text appears) and
// the plate and lamp pictures. Everything is drawn from the screen tables, so
// the pictures always agree with what the screen does.

#include <QColor>
#include <QPointF>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "screen/widgets.h"
#include "ui/language.h"

namespace gl {

// Size of every page background drawn here: the glass itself.
inline constexpr int kArtworkWidth = 800;
inline constexpr int kArtworkHeight = 480;

// Colours of the device glass.
struct ArtworkPalette {
    static QColor GlassTop() { return {20, 36, 58}; }
    static QColor GlassBottom() { return {8, 16, 30}; }
    static QColor Glass() { return {14, 26, 44}; }       // key colour of the pictures
    static QColor Frame() { return {92, 132, 172}; }
    static QColor Title() { return {238, 243, 255}; }
    static QColor Caption() { return {196, 210, 230}; }
    static QColor FieldBox() { return {5, 11, 22}; }
    static QColor FieldBorder() { return {58, 86, 116}; }
    static QColor EditBorder() { return {132, 178, 228}; }
    static QColor FaceTop() { return {58, 112, 178}; }
    static QColor FaceBottom() { return {30, 66, 122}; }
    static QColor FaceBorder() { return {156, 196, 244}; }
    static QColor FaceText() { return {255, 255, 255}; }
    static QColor Scale() { return {200, 214, 234}; }
};

// Room a button face keeps free of its text on the left and on the right.
inline constexpr int kFaceTextMargin = 6;

// Room between a live text's box and the frame the background draws around
// it, on the left and on the right.
inline constexpr int kFieldFramePadding = 6;

// Geometry of a live text of the screen as the screen's label draws it.
struct LiveText {
    QRect Box;          // room the text takes, with the widest text it can show
    int Baseline = 0;   // y of the text's baseline
    bool Editable = false;
};

// A caption placed on the background.
struct PlacedCaption {
    QString Text;
    QFont Font;
    QRect Rect;         // the caption's text box
    int Baseline = 0;
    bool BesideLeft = true;   // false: placed above its field for want of room
    int Field = -1;           // index into PageLayout::Fields, -1 for a picture's caption
    int Picture = -1;         // index into PageLayout::Pictures
};

struct PageLayout {
    std::vector<LiveText> Fields;      // values, choices, text lines, clock (in that order)
    std::vector<QRect> Pictures;
    std::vector<PlacedCaption> Captions;
    std::vector<QRect> Buttons;        // faces, clipped to the glass
};

// Extra fixed drawing of a page (the scale under a needle ...), in screen
// pixels, with the rectangles it covers so captions keep away from them.
struct PageDecoration {
    std::function<void(QPainter&)> Draw;
    std::vector<QRect> KeepOut;
};

// The texts below are in the user's language (ui/language.h): the
// background drawn in English carries the English names, and the screen's
// labels take the room the English texts need.

// The name a field carries on the glass: its label, else its caption (in
// Chinese without a trailing "显示").
QString FieldName(const std::string& label, const std::string& caption);
// The text a button face carries: its name, "返回" for every return key.
QString ButtonFaceText(const std::string& name);
// A page's title, its box (clear of a return key in the upper right corner)
// and its font.
QString PageTitle(const GRAPHICGROUP& page);
QRect TitleRect(const GRAPHICGROUP& page);
QFont TitleFont();
// The part of a button's rectangle its face covers, and the font of its
// text: as large as the face's height allows, smaller until the text fits
// (never below 10 pixels) within the face's margins.
QRect ButtonFaceRect(const BUTTONDATA& b);
QFont ButtonFaceFont(const BUTTONDATA& b);

// The file of a picture name of the tables or the desk ("图形/…") in a
// language's set: the English pictures are the same names under "图形/en/".
std::string LanguagePictureName(const std::string& name, UiLanguage language);

// The room of each kind of live text: the screen's labels are clipped to it
// and the background draws its field box around it.
LiveText ValueLiveText(const VALUEDATA& v);
LiveText ChoiceLiveText(const COMBOBOXDATA& c);
LiveText StringLiveText(const STRINGDATA& s);

PageLayout LayoutPage(const GRAPHICGROUP& page, const std::vector<QRect>& keepOut = {});

// withButtonFaces false draws the same page without its key faces (to see
// where the faces fall).
QImage DrawBackground(const GRAPHICGROUP& page, const PageDecoration& decoration = {}, bool withButtonFaces = true);
QImage DrawPlatePicture(bool on);
QImage DrawLampPicture(bool on);

// A needle scale: marks and numbers along the arc the needle sweeps.
struct NeedleScale {
    double PivotX = 0.0, PivotY = 0.0;   // screen pixels
    double Length = 0.0;                 // of the needle
    double Min = 0.0, Max = 0.0;
    double MinorStep = 0.0, MajorStep = 0.0;
    // Angle of the needle for a value, degrees, the needle pointing to
    // pivot - length * (cos a, sin a).
    std::function<double(double)> AngleDegrees;
    QString Unit;
    double NeedleWidth = 5.0;            // pen of the needle drawn over the scale
};

// A number of a needle scale and the box it is printed in.
struct ScaleNumber {
    double Value = 0.0;
    QString Text;
    QRectF Box;
};
// Where the numbers of a scale's major marks go: none of them where the
// needle can ever be. The numbers between the ends stand outside the arc;
// the two end numbers, which sit next to the page's keys, stand inside it
// just beyond the needle's end positions (below the needle at rest and at
// full scale).
std::vector<ScaleNumber> NeedleScaleNumbers(const NeedleScale& scale);
PageDecoration NeedleScaleDecoration(const NeedleScale& scale);

// Shortest distance between the segment a-b and the rectangle r (0 when
// they meet).
double SegmentToRectDistance(QPointF a, QPointF b, const QRectF& r);

// A round dial under a pointer that turns through the full circle.
struct DialFace {
    QPointF Pivot;                        // screen pixels
    double Radius = 0.0;                  // of the ring
    double MarkStep = 30.0;               // between marks, in the dial's unit
    std::vector<std::pair<double, QString>> Labels;
    // Angle of the pointer for a value, as for NeedleScale.
    std::function<double(double)> AngleDegrees;
    double ZeroSector = 0.0;              // half-width of a green sector around 0; 0 for none
};
void AddDialFace(PageDecoration& d, const DialFace& dial);

// The track of a bar that grows downwards from Top; Zero marks its length
// at no difference.
struct BarTrack {
    double Left = 0.0, Right = 0.0, Top = 0.0, Bottom = 0.0, Zero = 0.0;  // screen pixels
    QString Name;
};
void AddBarTrack(PageDecoration& d, const BarTrack& bar);

struct ArtworkScreen {
    ScreenTables Tables;
    // Fixed drawing of a page beyond the tables (nothing for most pages).
    std::function<PageDecoration(int page)> Decoration;
};

struct ArtworkFile {
    std::string Name;   // relative to the data root, e.g. "图形/调速主界面.bmp"
    QImage Image;
};

// Every bitmap the screens name: each page's background, and the pictures of
// every picture field (plates are the clickable ones, lamps the others), plus
// the laboratory's standard plate and lamp pictures.
std::vector<ArtworkFile> DrawScreenArtwork(const std::vector<ArtworkScreen>& screens);

// Whether a picture name may be written under the data root (relative, no
// "..").
bool SafeArtworkName(const std::string& name);

// Writes the files under dataRoot; false with a message on the first failure.
bool WriteArtwork(const std::vector<ArtworkFile>& files, const QString& dataRoot, QString* error);

}  // namespace gl
