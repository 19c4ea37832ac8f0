// Cost of the device screens' display tick: the governor's screen refreshed
// with nothing changed, with every field changed, the needle drawn again, and
// the whole glass painted with its labels; and of one field action of the
// model (each builds the device's tables to find the field).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWindow>
#include <memory>

#include "sim/factory_settings.h"
#include "core/plant_state.h"
#include "sim/screen_actions.h"
#include "sim/simulation.h"
#include "ui/governor_window.h"
#include "ui/fonts.h"

namespace {

struct Governor {
    Governor()
    {
        gl::ApplyFactorySettings(*p);
        gl::StartUp(*p);
        p->ClockNow.DateText = "2021/4/16";
        p->ClockNow.TimeText = "9:5:7";
        form = std::make_unique<gl::TTSForm>(*p, QStringLiteral("/nonexistent"));
        form->RefreshScreen();
    }
    // Every quantity the two pages show, moved to a or b.
    void SetAll(bool b)
    {
        const double k = b ? 1.0 : 0.0;
        p->GeneratorSpeed = 1200.0 + k;
        p->TsRun.SpeedSetpoint = 1300.0 + k;
        p->TsRun.ControlSignal = 3.0 + 0.01 * k;
        p->TsRun.PowerAngle = 20.0 + 0.1 * k;
        p->TsRun.Running = b ? 1 : 0;
        p->TsRun.OverspeedAlarm = b ? 1 : 0;
        p->TsParam.Kp = 1.0 + 0.01 * k;
        p->TsParam.Ti = 2.0 + 0.01 * k;
        p->TsParam.Td = 3.0 + 0.01 * k;
        p->TsParam.RatedSpeed = 1500.0 + k;
        p->TsParam.AngleCompensation = 0.5 + 0.01 * k;
        p->TsParam.RunMode = b ? 1 : 0;
        p->TsParam.ControlMode = b ? 1 : 0;
        p->ClockNow.TimeText = b ? "9:5:8" : "9:5:7";
    }
    std::unique_ptr<gl::Plant> p = std::make_unique<gl::Plant>();
    std::unique_ptr<gl::TTSForm> form;
};

void BM_RefreshNothingChanged(benchmark::State& state)
{
    Governor g;
    for (auto _ : state) g.form->RefreshScreen();
}
BENCHMARK(BM_RefreshNothingChanged);

void BM_RefreshEverythingChanged(benchmark::State& state)
{
    Governor g;
    bool b = false;
    for (auto _ : state) {
        b = !b;
        g.SetAll(b);
        g.form->RefreshScreen();
    }
}
BENCHMARK(BM_RefreshEverythingChanged);

void BM_NeedleRedraw(benchmark::State& state)
{
    Governor g;
    bool b = false;
    for (auto _ : state) {
        b = !b;
        g.p->GeneratorSpeed = b ? 500.0 : 1500.0;
        g.form->DrawNeedle(g.form->Screen());
    }
    benchmark::DoNotOptimize(g.form->NeedleDrawings());
}
BENCHMARK(BM_NeedleRedraw);

void BM_PaintGlass(benchmark::State& state)
{
    Governor g;
    g.form->show();
    while (!g.form->windowHandle() || !g.form->windowHandle()->isExposed()) QCoreApplication::processEvents();
    g.p->GeneratorSpeed = 900.0;
    g.form->RefreshScreen();
    for (auto _ : state) g.form->Screen().repaint();
}
BENCHMARK(BM_PaintGlass);

// A keypad number into a field of the page shown, on the smallest and the
// largest screen.
void BM_EditValueField(benchmark::State& state)
{
    const auto d = static_cast<gl::Device>(state.range(0));
    auto p = std::make_unique<gl::Plant>();
    const int page = d == gl::Device::Governor ? 1 : 10;   // 参数 / 保护报告
    const int tag = d == gl::Device::Governor ? 4 : 43;    // KP / BHSZ_BGUA
    gl::ShownPage(*p, d) = page;
    double x = 0.0;
    for (auto _ : state) benchmark::DoNotOptimize(gl::EditValueField(*p, d, tag, x += 1.0));
}
BENCHMARK(BM_EditValueField)
    ->Arg(static_cast<int>(gl::Device::Governor))
    ->Arg(static_cast<int>(gl::Device::Protection));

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
