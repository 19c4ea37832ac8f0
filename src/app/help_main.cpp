// gensetlab-help SOURCE.html OUTPUT.pdf
//
// Typesets the HTML user's guide into a PDF on A4 pages with page numbers,
// its pictures taken from beside the HTML file (a picture that cannot be
// read fails the run). The build runs it to put the guide into Help/ under
// the name the installation opens by default, and the English guide into
// Help/en/.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: gensetlab-help SOURCE.html OUTPUT.pdf\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "gensetlab-help: cannot read %s: %s\n", argv[1], in.errorString().toLocal8Bit().constData());
        return 1;
    }
    const QString html = QString::fromUtf8(in.readAll());

    QPdfWriter pdf(output);
    // The document's title as the page gives it.
    const QRegularExpressionMatch title =
        QRegularExpression(QStringLiteral("<title>([^<]*)</title>")).match(html);
    pdf.setTitle(title.hasMatch() ? title.captured(1).trimmed() : QStringLiteral("GensetLab 使用说明"));
    pdf.setCreator(QStringLiteral("GensetLab"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 16, 18, 16),
                                  QPageLayout::Millimeter));

    QTextDocument doc;
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    // Printing lays out a copy of the document, which keeps its resources
    // but not its base address: the pictures are loaded here, each under the
    // name the page gives it.
    const QDir folder = QFileInfo(source).absoluteDir();
    const QRegularExpression picture(QStringLiteral("<img[^>]*\\bsrc=\"([^\"]+)\""));
    for (auto m = picture.globalMatch(html); m.hasNext();) {
        const QString name = m.next().captured(1);
        const QImage image(folder.filePath(name));
        if (image.isNull()) {
            std::fprintf(stderr, "gensetlab-help: picture %s cannot be read\n", name.toLocal8Bit().constData());
            return 1;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
    doc.setHtml(html);
    doc.print(&pdf);
    if (!QFileInfo(output).exists() || QFileInfo(output).size() == 0) {
        std::fprintf(stderr, "gensetlab-help: %s was not written\n", argv[2]);
        return 1;
    }
    return 0;
}
