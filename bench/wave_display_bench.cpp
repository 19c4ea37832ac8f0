// Cost of plotting a wave record in the wave display: nine channels of 4000
// points each. A change of the ticked channels runs the whole plot (bands,
// series, points); opening a record adds reading and parsing the file;
// drawing adds the chart's painting into a window-sized picture.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <memory>

#include "recorder/wave_recorder.h"
#include "store/installation.h"
#include "store/wave_file.h"
#include "ui/fonts.h"
#include "ui/wave_window.h"

namespace {

// A display with all nine channels ticked and a record of 4000 lines open.
struct Display {
    Display()
    {
        auto samples = std::make_unique<gl::WaveSamples>();
        samples->Count = gl::kWaveFileMaxLines;
        for (int c = 0; c < gl::kWaveChannels; ++c)
            for (int i = 0; i < samples->Count; ++i)
                samples->Samples[c][i] = static_cast<int16_t>(30000 * std::sin(6.2831852 * 50 * i / 9000.0 + c));
        const std::filesystem::path folder = gl::WaveFolder(dir.path().toStdString());
        std::filesystem::create_directories(folder);
        file = QString::fromStdString((folder / "bench.txt").string());
        std::ofstream(file.toStdString(), std::ios::binary) << gl::FormatWaveFile(*samples);
        form = std::make_unique<gl::TWaveDisp>(dir.path());
        form->resize(gl::TWaveDisp::kClientWidth, gl::TWaveDisp::kClientHeight);
        for (int c = 6; c < gl::kWaveChannels; ++c) form->Box(c).setChecked(true);
        if (!form->OpenWaveFile(file)) throw std::runtime_error("record not opened");
    }
    void Plot()
    {
        form->LayoutBands();
        form->ClearChart();
        form->AssignSeries();
        form->PlotWave();
    }
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<gl::TWaveDisp> form;
};

void BM_PlotRecord(benchmark::State& state)
{
    Display d;
    for (auto _ : state) d.Plot();
    state.SetItemsProcessed(state.iterations() * gl::kWaveChannels * gl::kWavePlotPoints);
}
BENCHMARK(BM_PlotRecord)->Unit(benchmark::kMillisecond);

void BM_OpenRecord(benchmark::State& state)
{
    Display d;
    for (auto _ : state) benchmark::DoNotOptimize(d.form->OpenWaveFile(d.file));
}
BENCHMARK(BM_OpenRecord)->Unit(benchmark::kMillisecond);

// Plot and paint the chart as the screen shows it.
void BM_PlotAndDrawRecord(benchmark::State& state)
{
    Display d;
    QImage image(d.form->ChartView().size().expandedTo(QSize(1000, 560)), QImage::Format_ARGB32_Premultiplied);
    d.form->ChartView().resize(image.size());
    for (auto _ : state) {
        d.Plot();
        QPainter painter(&image);
        d.form->ChartView().render(&painter);
    }
}
BENCHMARK(BM_PlotAndDrawRecord)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gl::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
