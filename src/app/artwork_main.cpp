// gensetlab-artwork: draws every bitmap the device screens load (page
// backgrounds, plate and lamp pictures) and the operator desk's pictures
// (diagram, device cabinets, meter faces) into <data-root>/图形/, from the
// screens' own tables, and the same pictures in English into
// <data-root>/图形/en/, with the English translation (by default
// <data-root>/translations/gensetlab_en.qm). The build runs it into the
// program's folder; a lab may put its own pictures of the same names into an
// installation instead.

#include <QGuiApplication>
#include <QTranslator>
#include <cstdio>

#include "ui/artwork.h"
#include "ui/artwork_screens.h"
#include "ui/fonts.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: gensetlab-artwork <data-root> [<english translation .qm>]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    gl::InstallFontSubstitutions();

    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString qm = argc == 3 ? QString::fromLocal8Bit(argv[2]) : root + QStringLiteral("/translations/gensetlab_en.qm");
    std::vector<gl::ArtworkFile> files = gl::DrawLaboratoryArtwork(gl::UiLanguage::Chinese);
    // Without its translation the English set would come out in Chinese.
    QTranslator english;
    if (!english.load(qm)) {
        std::fprintf(stderr, "gensetlab-artwork: cannot load the English translation %s\n", qm.toLocal8Bit().constData());
        return 1;
    }
    QCoreApplication::installTranslator(&english);
    for (gl::ArtworkFile& f : gl::DrawLaboratoryArtwork(gl::UiLanguage::English)) files.push_back(std::move(f));
    QString error;
    if (!gl::WriteArtwork(files, root, &error)) {
        std::fprintf(stderr, "gensetlab-artwork: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("gensetlab-artwork: %zu pictures\n", files.size());
    return 0;
}
