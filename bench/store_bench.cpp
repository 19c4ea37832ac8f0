// Store layer timings: one data record appended (open, create-if-missing
// check, insert in a transaction, close, as the desk's button does), and the
// start-up load and exit save of the four settings stores.

#include <benchmark/benchmark.h>

#include <filesystem>

#include <QTemporaryDir>

#include "sim/factory_settings.h"
#include "store/data_records.h"
#include "store/settings_store.h"

namespace {

std::filesystem::path RootOf(const QTemporaryDir& dir) { return dir.path().toStdString(); }

void BM_AppendDataRecord(benchmark::State& state)
{
    QTemporaryDir dir;
    gl::Plant p;
    gl::ApplyFactorySettings(p);
    p.GeneratorSpeed = 1499.6;
    const auto root = RootOf(dir);
    for (auto _ : state) {
        const gl::DataRecordAppend a = gl::AppendDataRecord(root, p, "2021-04-16 09:05:03.120");
        if (!a.Ok) state.SkipWithError(a.Message.c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendDataRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadAllSettings(benchmark::State& state)
{
    QTemporaryDir dir;
    gl::Plant p;
    const auto root = RootOf(dir);
    gl::LoadAllSettings(p, root);   // creates the stores
    for (auto _ : state) {
        const gl::SettingsStoreResult r = gl::LoadAllSettings(p, root);
        if (!r.Ok()) state.SkipWithError(r.Message().c_str());
    }
}
BENCHMARK(BM_LoadAllSettings)->Unit(benchmark::kMicrosecond);

void BM_SaveAllSettings(benchmark::State& state)
{
    QTemporaryDir dir;
    gl::Plant p;
    const auto root = RootOf(dir);
    gl::LoadAllSettings(p, root);
    for (auto _ : state) {
        const gl::SettingsStoreResult r = gl::SaveAllSettings(p, root);
        if (!r.Ok()) state.SkipWithError(r.Message().c_str());
    }
}
BENCHMARK(BM_SaveAllSettings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
