// Not a test: draws the pictures of the desk's dialogs that the user's guide
// shows (doc/help/images/), offscreen:
//   QT_QPA_PLATFORM=offscreen build/tests/ui/help_pictures doc/help/images
// The device pages come from the artwork generator's 图形/ folder.

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <memory>

#include "core/plant_state.h"
#include "scenario/scenario_runner.h"
#include "ui/about_dialog.h"
#include "ui/fonts.h"
#include "ui/load_dialog.h"
#include "ui/system_power_dialog.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    gl::InstallFontSubstitutions();
    if (argc != 2) {
        std::fprintf(stderr, "usage: help_pictures FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    auto p = std::make_unique<gl::Plant>();
    gl::PrepareScenarioPlant(*p);
    // As in the first lab session: the first two resistive steps and the
    // first inductive step switched on.
    p->PLoadClosed[0] = p->PLoadClosed[1] = true;
    p->QLoadClosed[0] = true;
    bool ok = gl::RenderLoadDialog(*p).save(out.filePath(QStringLiteral("load.png")));
    ok = gl::RenderSystemVoltageDialog(*p).save(out.filePath(QStringLiteral("system-voltage.png"))) && ok;
    ok = gl::RenderAboutDialog().save(out.filePath(QStringLiteral("about.png"))) && ok;
    return ok ? 0 : 1;
}
