// Cost of the device screens' refresh: each of the four windows on its main
// page refreshed with nothing changed and with every field of every page
// changed (and, on the governor's and the synchronizer's, their needle and
// synchroscope moved), the governor's needle and the synchroscope drawn
// again on their own, the whole glass painted with its labels; and one field
// action of the model (each builds the device's tables to find the field).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWindow>
#include <memory>
#include <string>

#include "core/plant_state.h"
#include "sim/factory_settings.h"
#include "sim/screen_actions.h"
#include "sim/simulation.h"
#include "ui/excitation_window.h"
#include "ui/fonts.h"
#include "ui/governor_window.h"
#include "ui/protection_window.h"
#include "ui/synchronizer_window.h"

namespace {

using gl::Device;

// A started plant and one device's window over it, refreshed once, on bare
// glass (no picture files are read), so only the refresh is measured.
struct Window {
    explicit Window(Device d) : device(d)
    {
        gl::ApplyFactorySettings(*p);
        gl::StartUp(*p);
        p->ClockNow.DateText = "2021/4/16";
        p->ClockNow.TimeText = "9:5:7";
        const QString root = QStringLiteral("/nonexistent");
        switch (d) {
        case Device::Governor: form = std::make_unique<gl::TTSForm>(*p, root); break;
        case Device::Excitation: form = std::make_unique<gl::TLCForm>(*p, root); break;
        case Device::Synchronizer: {
            auto tq = std::make_unique<gl::TTQForm>(*p, root);
            tq->Timer1().stop();
            form = std::move(tq);
            break;
        }
        case Device::Protection: {
            auto bh = std::make_unique<gl::TBHForm>(*p, root);
            bh->Timer1().stop();   // the benchmark refreshes it itself
            form = std::move(bh);
            break;
        }
        }
        Refresh();
    }
    void Refresh() { form->Screen().RefreshScreen(); }

    // Every quantity any page of the screen shows moved to state a or b,
    // the clock's second, and what the device draws itself (the speed, the
    // phase difference).
    void SetAll(bool b)
    {
        for (gl::GRAPHICGROUP& g : form->Screen().Tables().Pages) {
            for (gl::VALUEDATA& v : g.Values) *v.Bound = b ? 200.5 : 100.25;
            for (gl::COMBOBOXDATA& c : g.Choices) *c.Bound = b ? 1 : 0;
            for (gl::IMAGEDATA& i : g.Images) *i.Bound = b;
            for (gl::STRINGDATA& s : g.Strings) *s.Bound = b ? "UG过压" : " ";
        }
        p->GeneratorSpeed = b ? 1500.0 : 900.0;
        p->TqRun.PhaseAngle = b ? 200.0 : 10.0;
        p->ClockNow.TimeText = b ? "9:5:8" : "9:5:7";
    }

    Device device;
    std::unique_ptr<gl::Plant> p = std::make_unique<gl::Plant>();
    std::unique_ptr<gl::DeviceWindow> form;
};

void DeviceArgs(benchmark::internal::Benchmark* b)
{
    for (Device d : gl::kScreenDevices) b->Arg(static_cast<int>(d));
}

void Label(benchmark::State& state, Device d) { state.SetLabel(gl::DeviceName(d)); }

void BM_RefreshNothingChanged(benchmark::State& state)
{
    const auto d = static_cast<Device>(state.range(0));
    Window w(d);
    for (auto _ : state) w.Refresh();
    Label(state, d);
}
BENCHMARK(BM_RefreshNothingChanged)->Apply(DeviceArgs);

void BM_RefreshEverythingChanged(benchmark::State& state)
{
    const auto d = static_cast<Device>(state.range(0));
    Window w(d);
    bool b = false;
    for (auto _ : state) {
        b = !b;
        w.SetAll(b);
        w.Refresh();
    }
    Label(state, d);
}
BENCHMARK(BM_RefreshEverythingChanged)->Apply(DeviceArgs);

void BM_NeedleRedraw(benchmark::State& state)
{
    Window w(Device::Governor);
    auto& form = static_cast<gl::TTSForm&>(*w.form);
    bool b = false;
    for (auto _ : state) {
        b = !b;
        w.p->GeneratorSpeed = b ? 500.0 : 1500.0;
        form.DrawNeedle(form.Screen());
    }
    benchmark::DoNotOptimize(form.NeedleDrawings());
}
BENCHMARK(BM_NeedleRedraw);

// The pointer swung across the dial and both bars drawn: the largest area
// the synchroscope wipes and draws.
void BM_SyncScopeRedraw(benchmark::State& state)
{
    Window w(Device::Synchronizer);
    auto& form = static_cast<gl::TTQForm&>(*w.form);
    w.p->TqRun.UD = 20.0;
    w.p->TqRun.FD = 0.5;
    bool b = false;
    for (auto _ : state) {
        b = !b;
        w.p->TqRun.PhaseAngle = b ? 30.0 : 210.0;
        form.DrawSyncScope(form.Screen());
    }
    benchmark::DoNotOptimize(form.ScopeDrawings());
}
BENCHMARK(BM_SyncScopeRedraw);

void BM_PaintGlass(benchmark::State& state)
{
    Window w(Device::Governor);
    w.form->show();
    while (!w.form->windowHandle() || !w.form->windowHandle()->isExposed()) QCoreApplication::processEvents();
    w.p->GeneratorSpeed = 900.0;
    w.Refresh();
    for (auto _ : state) w.form->Screen().repaint();
}
BENCHMARK(BM_PaintGlass);

// A keypad number into a field of the page shown, on the smallest and the
// largest screen.
void BM_EditValueField(benchmark::State& state)
{
    const auto d = static_cast<Device>(state.range(0));
    auto p = std::make_unique<gl::Plant>();
    const int page = d == Device::Governor ? 1 : 10;   // 参数 / 保护报告
    const int tag = d == Device::Governor ? 4 : 43;    // KP / BHSZ_BGUA
    gl::ShownPage(*p, d) = page;
    double x = 0.0;
    for (auto _ : state) benchmark::DoNotOptimize(gl::EditValueField(*p, d, tag, x += 1.0));
    Label(state, d);
}
BENCHMARK(BM_EditValueField)->Arg(static_cast<int>(Device::Governor))->Arg(static_cast<int>(Device::Protection));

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
