// Cost of the operator desk: one Timer1Timer (the laboratory's step with the
// fourteen meters and the wave recorder) with every window of the laboratory
// open, alone and with the painting it causes; the fourteen needles all
// moving; one needle redrawn; the display tick; and the start of the whole
// laboratory up to its main window shown. The step counts its heap
// allocations ("allocs" a step).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "desk/controls.h"
#include "scenario/scenario_runner.h"
#include "ui/artwork.h"
#include "ui/artwork_desk.h"
#include "ui/artwork_screens.h"
#include "ui/fonts.h"
#include "ui/laboratory.h"
#include "ui/main_window.h"
#include "ui/meter_widget.h"

#include "allocation_counter.h"

namespace {

// A data root with every picture the program draws, made once.
const std::filesystem::path& DataRoot()
{
    static QTemporaryDir dir;
    static const std::filesystem::path root = [] {
        auto p = std::make_unique<gl::Plant>();
        std::vector<gl::ArtworkFile> files = gl::DrawScreenArtwork(gl::LaboratoryArtworkScreens(*p));
        for (gl::ArtworkFile& f : gl::DrawDeskArtwork()) files.push_back(std::move(f));
        QString error;
        if (!gl::WriteArtwork(files, dir.path(), &error)) throw std::runtime_error(error.toStdString());
        return std::filesystem::path(dir.path().toStdString());
    }();
    return root;
}

void WaitExposed(QWidget& w)
{
    for (int i = 0; i < 1000 && !(w.windowHandle() && w.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The laboratory with the desk unlocked and every window it has open, its
// plant in parallel operation after the typical run.
struct OpenLaboratory {
    OpenLaboratory()
    {
        gl::LaboratoryOptions o;
        o.DataRoot = DataRoot();
        lab = std::make_unique<gl::Laboratory>(o);
        lab->Show();
        gl::TMainForm& desk = lab->MainForm();
        desk.SetLoggedIn(true);
        for (gl::DeskTarget t : {gl::DeskTarget::TSForm, gl::DeskTarget::LCForm, gl::DeskTarget::TQForm,
                                 gl::DeskTarget::BHForm, gl::DeskTarget::ViewData, gl::DeskTarget::SystemPower,
                                 gl::DeskTarget::WaveDisp, gl::DeskTarget::HistoryF})
            desk.Open(t);
        WaitExposed(desk);
        desk.Timer3().stop();   // the benchmark is the clock

        gl::Plant& p = lab->State();
        gl::PrepareScenarioPlant(p);
        std::ostringstream out, err;
        gl::ScenarioRunner r(p, out, err);
        std::ifstream in(std::filesystem::path(GENSETLAB_SOURCE_DIR) / "examples" / "typical-run.scn");
        if (r.Run(in, "typical-run.scn") != gl::kScenarioOk) throw std::runtime_error(err.str());
        desk.ShowPlantState();
        QCoreApplication::processEvents();
    }
    std::unique_ptr<gl::Laboratory> lab;
};

// Arguments: phase 0 the settled parallel operation the typical run ends in
// (the needles rest), phase 1 the run-up and voltage build-up (needles
// moving every step; the plant is put back to the start of the run-up every
// 600 steps, outside the timing); painted 1 also paints what the step
// changed, as the message loop does.
void BM_Timer1Timer(benchmark::State& state)
{
    OpenLaboratory open;
    gl::TMainForm& desk = open.lab->MainForm();
    gl::Plant& p = open.lab->State();
    const bool runUp = state.range(0) != 0;
    const bool painted = state.range(1) != 0;
    std::unique_ptr<gl::Plant> start;
    if (runUp) {
        gl::PrepareScenarioPlant(p);
        std::ostringstream out, err;
        gl::ScenarioRunner r(p, out, err);
        std::istringstream script("click TSStart\nscreen governor 1\nclick LCStart\nscreen excitation 1\nstep 1\n");
        if (r.Run(script, "run-up") != gl::kScenarioOk) state.SkipWithError(err.str().c_str());
        start = std::make_unique<gl::Plant>(p);
    } else if (p.NetworkMode != gl::NetworkMode::Parallel) {
        state.SkipWithError("not in parallel operation");
    }
    uint64_t needles = 0;
    for (int i = 0; i < gl::kDeskMeterCount; ++i) needles -= desk.Meter(i)->NeedleDrawings();
    long allocs = 0;
    int steps = 0;
    for (auto _ : state) {
        if (start && ++steps % 600 == 0) {
            state.PauseTiming();
            p = *start;
            state.ResumeTiming();
        }
        const long before = gl::bench::allocations.load(std::memory_order_relaxed);
        desk.Timer1Timer();
        allocs += gl::bench::allocations.load(std::memory_order_relaxed) - before;
        // What the step changed, painted as the message loop would.
        if (painted) QCoreApplication::processEvents();
    }
    for (int i = 0; i < gl::kDeskMeterCount; ++i) needles += desk.Meter(i)->NeedleDrawings();
    state.counters["allocs"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.counters["needles"] = benchmark::Counter(double(needles), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Timer1Timer)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"runup", "painted"})
    ->Unit(benchmark::kMicrosecond);

// The worst step for the meters: every one of the fourteen needles moves.
void BM_UpdateMetersAllMoving(benchmark::State& state)
{
    OpenLaboratory open;
    gl::TMainForm& desk = open.lab->MainForm();
    auto a = std::make_unique<gl::Plant>(open.lab->State());
    auto b = std::make_unique<gl::Plant>(*a);
    b->MotorArmatureVoltage += 10;
    b->MotorArmatureCurrent += 0.5;
    b->FieldVoltage += 10;
    b->FieldCurrent += 0.5;
    b->GeneratorVoltage -= 10;
    b->GeneratorFrequency -= 0.5;
    for (auto& c : b->GeneratorCurrent) c.Magnitude += 0.2;
    b->GenBus.Phase[0].Magnitude -= 10;
    b->ActivePower += 0.1;
    b->ReactivePower += 0.1;
    b->SystemVoltage.Magnitude -= 10;
    const bool painted = state.range(0) != 0;
    bool flip = false;
    for (auto _ : state) {
        desk.UpdateMeters((flip = !flip) ? *b : *a);
        if (painted) QCoreApplication::processEvents();
    }
    // The infinite system's frequency needle never moves: thirteen a call.
}
BENCHMARK(BM_UpdateMetersAllMoving)->Arg(0)->Arg(1)->ArgName("painted")->Unit(benchmark::kMicrosecond);

// One needle redrawn on its face and painted, at the design size and at
// twice it.
void BM_NeedleRedraw(benchmark::State& state)
{
    const gl::DeskMeterEntry& entry = gl::DeskMeters()[4];
    gl::MeterWidget meter(gl::DrawMeterFace(entry));
    const int side = gl::kMeterFaceSize * static_cast<int>(state.range(0));
    meter.resize(side, side);
    meter.show();
    WaitExposed(meter);
    gl::METERDISPLAY m;
    gl::InitMeters(m);
    gl::METERDATA& ug = m[4];
    double v = 0.0;
    for (auto _ : state) {
        v = v > 400 ? 0.0 : v + 7.0;
        gl::MeterNeedle(ug, v);
        meter.DrawNeedle(ug);
        meter.repaint();
    }
}
BENCHMARK(BM_NeedleRedraw)->Arg(1)->Arg(2)->ArgName("scale");

// The display tick: the device screens of the open windows, fault window,
// clock.
void BM_Timer2Timer(benchmark::State& state)
{
    OpenLaboratory open;
    gl::TMainForm& desk = open.lab->MainForm();
    for (auto _ : state) {
        desk.Timer1Timer();
        desk.Timer2Timer();
    }
}
BENCHMARK(BM_Timer2Timer)->Unit(benchmark::kMicrosecond);

// From nothing to the main window on the screen: the plant, the settings
// stores, every window, the first paint.
void BM_StartToMainWindowShown(benchmark::State& state)
{
    DataRoot();
    for (auto _ : state) {
        gl::LaboratoryOptions o;
        o.DataRoot = DataRoot();
        auto lab = std::make_unique<gl::Laboratory>(o);
        lab->Show();
        WaitExposed(lab->MainForm());
        QCoreApplication::processEvents();
        state.PauseTiming();
        lab.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToMainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(10);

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
