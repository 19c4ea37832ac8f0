#pragma once
// One QApplication for the widget tests of this directory (offscreen), made
// on first use and kept until the process ends.

#include <QApplication>

#include "ui/fonts.h"

namespace gl::test {

inline void EnsureApplication()
{
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "panel_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
    InstallFontSubstitutions();
}

}  // namespace gl::test
