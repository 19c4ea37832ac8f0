// Throughput of the plant step: StepGenerator followed by StepNetwork, the
// first two stages of every simulation step, with the device outputs held.
// Each benchmark also counts the heap allocations made by the steps it
// timed (the "allocs" counter); the step is meant to make none.

#include <benchmark/benchmark.h>

#include <initializer_list>

#include "sim/simulation.h"
#include "plant/generator.h"
#include "plant/loads.h"
#include "plant/network_step.h"

#include "allocation_counter.h"

namespace {

using gl::Plant;

void Close(Plant& p, std::initializer_list<int> breakers)
{
    bool* const qf[9] = {&p.QF1Closed, &p.QF2Closed, &p.QF3Closed, &p.QF4Closed, &p.QF5Closed,
                         &p.QF6Closed, &p.QF7Closed, &p.QF8Closed, &p.QF9Closed};
    for (bool* b : qf) *b = false;
    for (int k : breakers) *qf[k - 1] = true;
}

// A set run up alone, then switched into the wanted operation and settled.
void Prepare(Plant& p, std::initializer_list<int> breakers)
{
    gl::StartUp(p);
    p.TsRun.ControlSignal = 4.1;
    p.LcRun.ControlSignal = 2.95;
    for (int i = 0; i < 100; ++i) {
        gl::StepGenerator(p);
        gl::StepNetwork(p);
    }
    Close(p, breakers);
    p.PLoadClosed[0] = true;
    p.QLoadClosed[0] = true;
    gl::ApplyLoadSteps(p);
    for (int i = 0; i < 200; ++i) {
        gl::StepGenerator(p);
        gl::StepNetwork(p);
    }
}

void RunSteps(benchmark::State& state, Plant& p)
{
    const long before = gl::bench::allocations.load();
    for (auto _ : state) {
        gl::StepGenerator(p);
        gl::StepNetwork(p);
        benchmark::DoNotOptimize(p.GeneratorActivePower);
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = static_cast<double>(gl::bench::allocations.load() - before);
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Mode 2: the generator alone feeds the local load through circuit I.
void BM_PlantStepIsland(benchmark::State& state)
{
    static Plant p;
    Prepare(p, {1, 2, 5, 9});
    if (p.NetworkMode != gl::NetworkMode::Island) state.SkipWithError("not in island operation");
    RunSteps(state, p);
}
BENCHMARK(BM_PlantStepIsland);

// Mode 4: in parallel with the infinite system over both circuits and the
// tie, every section carrying current.
void BM_PlantStepParallel(benchmark::State& state)
{
    static Plant p;
    Prepare(p, {1, 2, 3, 4, 5, 6, 7, 8});
    if (p.NetworkMode != gl::NetworkMode::Parallel) state.SkipWithError("not in parallel operation");
    RunSteps(state, p);
}
BENCHMARK(BM_PlantStepParallel);

// Mode 2 with a phase-A earth fault at location 1 (circuit II hanging on
// GenBus, open at 7QF), the window held open.
void BM_PlantStepEarthFault(benchmark::State& state)
{
    static Plant p;
    Prepare(p, {1, 2, 3, 5, 6, 9});
    p.FaultPhaseA = true;
    p.FaultEarth = true;
    p.FaultEnabled = true;
    gl::StepGenerator(p);
    gl::StepNetwork(p);
    if (p.NetworkMode != gl::NetworkMode::Island || p.FaultType != 1 || p.FaultLocation != 1)
        state.SkipWithError("no earth fault at location 1");
    RunSteps(state, p);
}
BENCHMARK(BM_PlantStepEarthFault);

}  // namespace

BENCHMARK_MAIN();
