#pragma once
// Our own drawing of the operator desk's pictures: the one-line diagram of
// the laboratory (1358 x 618), the four device cabinets (270 x 170) and the
// meter faces (80 x 80). The faces are marked from the meters' own needle
// geometry, so a needle always points at the value it shows.

#include <QImage>
#include <vector>

#include "desk/meters.h"
#include "ui/artwork.h"

namespace gl {

// Colours of the desk.
struct DeskPalette {
    static QColor MoneyGreen() { return {192, 220, 192}; }   // the diagram's scroll box
    static QColor Paper() { return {234, 240, 232}; }        // the scheme's ground
    static QColor MeterPanel() { return {222, 226, 216}; }
    static QColor Ink() { return {24, 32, 40}; }
    static QColor Bus() { return {150, 30, 20}; }
    static QColor Signal() { return {40, 90, 170}; }
};

QImage DrawMeterFace(const DeskMeterEntry& meter);
QImage DrawDeskDiagram();
// device 0 .. 3: governor, excitation, synchronizer, protection.
QImage DrawDeviceCabinet(int device);

// Every picture the desk names: the diagram, the cabinets, one face per
// face file.
std::vector<ArtworkFile> DrawDeskArtwork();

// The diagram's file, relative to the data root.
inline constexpr const char* kDeskDiagramFile = "图形/一次接线图.bmp";

}  // namespace gl
