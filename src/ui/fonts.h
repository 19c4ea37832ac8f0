#pragma once
// Device screens name their fonts as the laboratory's hardware does ("楷体",
// "微软雅黑", "宋体" ...). This is the one place where those names are mapped
// onto fonts installed here, and where a table's point size becomes pixels.

#include <QFont>
#include <string>

namespace gl {

// Registers the substitutions once per process; call after the application
// object exists and before the first screen is built.
void InstallFontSubstitutions();

// The font a device screen draws a text with. Sizes are points on a 96 dpi
// glass, turned into pixels so that a screen looks the same on every display
// and the artwork generator measures exactly what the screen will draw.
QFont DeviceFont(const std::string& family, int pointSize);

// Pixels of a point size on the device glass (96 dpi).
int DevicePixelSize(int pointSize);

}  // namespace gl
