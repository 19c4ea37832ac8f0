// The full simulation step (plant and the three running devices) in parallel
// operation, and the wave file writer and parser. The step benchmark also
// counts the heap allocations of the timed steps ("allocs"); there should be
// none.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "scenario/scenario_runner.h"
#include "sim/simulation.h"
#include "store/wave_file.h"

#include "allocation_counter.h"

namespace {

// Runs the typical laboratory run up to a loaded generator in parallel with
// the grid, all three devices running.
void ReachParallelOperation(gl::Plant& p)
{
    gl::PrepareScenarioPlant(p);
    std::ostringstream out, err;
    gl::ScenarioRunner r(p, out, err);
    std::ifstream in(std::filesystem::path(GENSETLAB_SOURCE_DIR) / "examples" / "typical-run.scn");
    if (r.Run(in, "typical-run.scn") != gl::kScenarioOk) throw std::runtime_error(err.str());
}

void BM_FullStepParallel(benchmark::State& state)
{
    auto p = std::make_unique<gl::Plant>();
    ReachParallelOperation(*p);
    if (p->NetworkMode != gl::NetworkMode::Parallel || !p->TsRun.Running || !p->LcRun.Running || !p->TqRun.Running)
        state.SkipWithError("not in parallel operation with all devices running");
    // The services of a front end that keeps wave records (the desktop
    // program, the command line with a data root).
    gl::WaveFileStepServices services(std::filesystem::temp_directory_path() / "gensetlab-full-step-bench");
    const long before = gl::bench::allocations.load();
    for (auto _ : state) {
        gl::RunStep(*p, services);
        benchmark::DoNotOptimize(p->GeneratorActivePower);
    }
    state.counters["allocs"] = static_cast<double>(gl::bench::allocations.load() - before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullStepParallel);

gl::WaveSamples& RecordedSamples()
{
    static auto samples = [] {
        auto s = std::make_unique<gl::WaveSamples>();
        gl::WAVESAMPLE record[gl::kWaveChannels][gl::kWaveSlots];
        for (auto& channel : record)
            for (auto& sample : channel) sample = {51.7, 30.0, 50.1};
        gl::SynthesizeWave(record, *s);
        return s;
    }();
    return *samples;
}

void BM_SaveWaveFile(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "gensetlab-bench-wave";
    std::filesystem::remove_all(folder);
    gl::DATETIME clock;
    clock.Year = 2026;
    for (auto _ : state) {
        const gl::WaveFileWrite w = gl::SaveWaveFile(folder, clock, RecordedSamples());
        if (!w.Ok) state.SkipWithError(w.Message.c_str());
        state.PauseTiming();
        std::filesystem::remove(w.Path);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveWaveFile)->Unit(benchmark::kMicrosecond);

void BM_ParseWaveFile4000Lines(benchmark::State& state)
{
    std::string text;
    for (int n = 1; n <= 4000; ++n) text += std::to_string(n) + ",12345,-23456,345,-4567,5678,-6789,7890,-8901,9012,\r\n";
    auto out = std::make_unique<gl::WaveSamples>();
    for (auto _ : state) {
        const gl::WaveParse r = gl::ParseWaveFile(text, *out);
        if (r.Status != gl::WaveParseStatus::Loaded) state.SkipWithError(r.Message.c_str());
        benchmark::DoNotOptimize(out->Samples[0][0]);
    }
}
BENCHMARK(BM_ParseWaveFile4000Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
