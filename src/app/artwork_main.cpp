// gensetlab-artwork: draws every bitmap the device screens load (page
// backgrounds, plate and lamp pictures) into <data-root>/图形/, from the
// screens' own tables. The build runs it into the program's folder; a lab
// may put its own pictures of the same names into an installation instead.

#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "sim/factory_settings.h"
#include "core/plant_state.h"
#include "ui/artwork.h"
#include "ui/artwork_screens.h"
#include "ui/fonts.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gensetlab-artwork <data-root>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    gl::InstallFontSubstitutions();

    auto plant = std::make_unique<gl::Plant>();
    gl::ApplyFactorySettings(*plant);
    const std::vector<gl::ArtworkFile> files = gl::DrawScreenArtwork(gl::LaboratoryArtworkScreens(*plant));
    QString error;
    if (!gl::WriteArtwork(files, QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "gensetlab-artwork: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("gensetlab-artwork: %zu pictures\n", files.size());
    return 0;
}
