// Not a test: runs a laboratory scenario into a data root, then draws the
// history, wave display and live data windows over its end state into PNG
// files, for looking at them.
//   records_look SCRIPT DATA_ROOT OUT_FOLDER [nine] [show]
// With "nine" the wave display shows all nine channels; with "show" the
// three windows are also shown on the display for ten seconds, for a
// screenshot of real windows.

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <fstream>
#include <iostream>
#include <sstream>

#include "scenario/scenario_runner.h"
#include "store/scenario_commands.h"
#include "ui/fonts.h"
#include "ui/history_window.h"
#include "ui/live_data_window.h"
#include "ui/wave_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::cerr << "usage: records_look SCRIPT DATA_ROOT OUT_FOLDER [nine]\n";
        return 2;
    }
    gl::InstallFontSubstitutions();
    const QString root = QString::fromLocal8Bit(argv[2]);
    const QDir out(QString::fromLocal8Bit(argv[3]));

    gl::Plant plant;
    gl::PrepareScenarioPlant(plant);
    gl::ScenarioRunner runner(plant, std::cout, std::cerr);
    gl::DataRootOptions options;
    options.DataRoot = argv[2];
    options.DataRootGiven = true;
    gl::AddStoreCommands(runner, options);
    std::ifstream script(argv[1]);
    const int code = runner.Run(script, argv[1]);
    if (code != gl::kScenarioOk) std::cerr << "scenario ended with " << code << '\n';

    gl::THistoryF history(root);
    history.ReadBack();
    history.Snapshot().save(out.filePath("history.png"));

    gl::TWaveDisp wave(root);
    bool nine = false, show = false;
    for (int i = 4; i < argc; ++i) {
        nine = nine || std::string(argv[i]) == "nine";
        show = show || std::string(argv[i]) == "show";
    }
    if (nine)
        for (int c = 6; c < gl::kWaveChannels; ++c) wave.Box(c).click();
    if (!wave.OpenNewestRecord()) std::cerr << "no wave record in " << wave.WaveFolder().toStdString() << '\n';
    wave.Snapshot().save(out.filePath("wave.png"));

    gl::TViewData live(plant);
    for (int tab = 0; tab < 3; ++tab) live.Snapshot(tab).save(out.filePath(QStringLiteral("live-data-%1.png").arg(tab)));
    if (!show) return 0;
    history.move(0, 0);
    history.show();
    wave.move(0, 470);
    wave.show();
    live.move(1190, 470);
    live.show();
    QTimer::singleShot(10000, &app, &QApplication::quit);
    return app.exec();
}
