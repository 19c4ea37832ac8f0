// gensetlab-icon: draws the program's icon, a generator set — the machine's
// circle with one period of its sine wave — on the desk's green, in the
// colours of the device screens. The build runs it into
// <folder>/hicolor/<size>x<size>/apps/gensetlab.png for every size the
// desktop asks for, and writes the same drawing as
// <folder>/hicolor/scalable/apps/gensetlab.svg. Both come from the one
// description of the shapes below, so the bitmaps and the scalable icon
// agree.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>
#include <cmath>
#include <cstdio>

namespace {

// The drawing, on a 256 × 256 canvas.
constexpr double kCanvas = 256.0;

struct Shapes {
    // The plate: a rounded square in the desk's green, framed in the
    // cabinets' grey.
    QRectF Plate{10, 10, 236, 236};
    double PlateRadius = 44;
    QColor PlateFill{192, 220, 192};
    QColor PlateEdge{120, 130, 140};
    double PlateEdgeWidth = 6;
    // The machine: a circle with the screens' dark glass, a steel rim.
    QPointF Centre{128, 128};
    double Radius = 88;
    QColor MachineFill{6, 14, 26};
    QColor MachineRim{70, 80, 92};
    double RimWidth = 10;
    // One period of the wave across the machine, in the screens' trace green.
    double WaveLeft = 66;
    double WaveRight = 190;
    double WaveAmplitude = 36;
    QColor Wave{60, 200, 90};
    double WaveWidth = 16;
    // The terminal lamp on the rim, the relay's red.
    QPointF Lamp{190, 66};
    double LampRadius = 18;
    QColor LampFill{226, 52, 40};
    QColor LampEdge{40, 40, 40};
    double LampEdgeWidth = 4;
};

QPolygonF WavePoints(const Shapes& s)
{
    QPolygonF points;
    constexpr int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const double x = s.WaveLeft + t * (s.WaveRight - s.WaveLeft);
        const double y = s.Centre.y() - s.WaveAmplitude * std::sin(2.0 * M_PI * t);
        points << QPointF(x, y);
    }
    return points;
}

QImage DrawBitmap(const Shapes& s, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kCanvas, size / kCanvas);

    p.setPen(QPen(s.PlateEdge, s.PlateEdgeWidth));
    p.setBrush(s.PlateFill);
    p.drawRoundedRect(s.Plate, s.PlateRadius, s.PlateRadius);

    p.setPen(QPen(s.MachineRim, s.RimWidth));
    p.setBrush(s.MachineFill);
    p.drawEllipse(s.Centre, s.Radius, s.Radius);

    p.setPen(QPen(s.Wave, s.WaveWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(WavePoints(s));

    p.setPen(QPen(s.LampEdge, s.LampEdgeWidth));
    p.setBrush(s.LampFill);
    p.drawEllipse(s.Lamp, s.LampRadius, s.LampRadius);
    p.end();
    return image;
}

QString Svg(const Shapes& s)
{
    auto n = [](double v) { return QString::number(v, 'f', 2); };
    auto colour = [](const QColor& c) { return c.name(QColor::HexRgb); };
    QString wave;
    const QPolygonF points = WavePoints(s);
    for (int i = 0; i < points.size(); ++i)
        wave += (i == 0 ? QStringLiteral("M") : QStringLiteral(" L")) + n(points[i].x()) + QLatin1Char(' ') +
                n(points[i].y());
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "  <rect x=\"" << n(s.Plate.x()) << "\" y=\"" << n(s.Plate.y()) << "\" width=\"" << n(s.Plate.width())
        << "\" height=\"" << n(s.Plate.height()) << "\" rx=\"" << n(s.PlateRadius) << "\" fill=\""
        << colour(s.PlateFill) << "\" stroke=\"" << colour(s.PlateEdge) << "\" stroke-width=\""
        << n(s.PlateEdgeWidth) << "\"/>\n"
        << "  <circle cx=\"" << n(s.Centre.x()) << "\" cy=\"" << n(s.Centre.y()) << "\" r=\"" << n(s.Radius)
        << "\" fill=\"" << colour(s.MachineFill) << "\" stroke=\"" << colour(s.MachineRim) << "\" stroke-width=\""
        << n(s.RimWidth) << "\"/>\n"
        << "  <path d=\"" << wave << "\" fill=\"none\" stroke=\"" << colour(s.Wave) << "\" stroke-width=\""
        << n(s.WaveWidth) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n"
        << "  <circle cx=\"" << n(s.Lamp.x()) << "\" cy=\"" << n(s.Lamp.y()) << "\" r=\"" << n(s.LampRadius)
        << "\" fill=\"" << colour(s.LampFill) << "\" stroke=\"" << colour(s.LampEdge) << "\" stroke-width=\""
        << n(s.LampEdgeWidth) << "\"/>\n"
        << "</svg>\n";
    return svg;
}

bool Fail(const QString& what)
{
    std::fprintf(stderr, "gensetlab-icon: %s\n", what.toLocal8Bit().constData());
    return false;
}

bool WriteIcons(const QString& folder)
{
    const Shapes shapes;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
        if (!QDir().mkpath(dir)) return Fail(QStringLiteral("cannot make %1").arg(dir));
        const QString file = dir + QStringLiteral("/gensetlab.png");
        if (!DrawBitmap(shapes, size).save(file, "PNG")) return Fail(QStringLiteral("cannot write %1").arg(file));
    }
    const QString dir = folder + QStringLiteral("/hicolor/scalable/apps");
    if (!QDir().mkpath(dir)) return Fail(QStringLiteral("cannot make %1").arg(dir));
    QFile svg(dir + QStringLiteral("/gensetlab.svg"));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(Svg(shapes).toUtf8()) < 0 || !svg.flush())
        return Fail(QStringLiteral("cannot write %1").arg(svg.fileName()));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gensetlab-icon <folder>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return WriteIcons(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
