// gensetlab-artwork: draws every bitmap the device screens load (page
// backgrounds, plate and lamp pictures) and the operator desk's pictures
// (diagram, device cabinets, meter faces) into <data-root>/图形/, from the
// screens' own tables. The build runs it into the program's folder; a lab
// may put its own pictures of the same names into an installation instead.

#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "sim/factory_settings.h"
#include "core/plant_state.h"
#include "ui/artwork.h"
#include "ui/artwork_desk.h"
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
    std::vector<gl::ArtworkFile> files = gl::DrawScreenArtwork(gl::LaboratoryArtworkScreens(*plant));
    // The operator desk's diagram, device cabinets and meter faces.
    for (gl::ArtworkFile& f : gl::DrawDeskArtwork()) files.push_back(std::move(f));
    QString error;
    if (!gl::WriteArtwork(files, QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "gensetlab-artwork: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("gensetlab-artwork: %zu pictures\n", files.size());
    return 0;
}
