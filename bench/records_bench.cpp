// The records server, measured against a real PostgreSQL 15 on this machine
// (started as the records tests start it, with durable commits): one data
// record written through a workstation's destination (a look at the local
// queue, the server's transaction), by the server alone, and into the local
// queue while the server cannot be reached; and a class of 30 workstations
// writing 20 records each at the same moment (one thread a workstation),
// with the throughput and the worst latency of a single record.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QTemporaryDir>

#include "postgres_fixture.h"
#include "store/records_destination.h"
#include "store/records_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// Started on the first call and shared by every benchmark here. Lab() calls this while building
// its own static, so this one is finished first and destroyed last, and the server outlives the
// lab database.
gl::test::PostgresServer& Server()
{
    static gl::test::PostgresServer server(gl::test::PostgresOptions{.Fsync = true});
    return server;
}

// One lab database for the whole run.
const gl::test::PostgresServer::Lab& Lab()
{
    static const gl::test::PostgresServer::Lab lab = Server().CreateLab("bench");
    return lab;
}

// Varies the record with i so that successive writes differ: i = 9 gives a speed of 1502 (9 % 7 =
// 2) and a power angle of 12.509. The speed repeats every seven records, and the time stamp stays
// the same.
gl::DataRecord Sample(int i)
{
    gl::DataRecord r;
    r.TimeStamp = "2024-03-05 09:05:03.120";
    r.GeneratorSpeed = 1500 + i % 7;
    r.PowerAngle = 12.5 + 0.001 * i;
    r.ActivePower = 3.2;
    r.GeneratorFrequency = 50.01;
    return r;
}

// Marks the benchmark as skipped and returns false when there is nothing to measure against; the
// caller must then return at once, before it builds a destination.
bool Ready(benchmark::State& state)
{
    if (!Server().Ready()) {
        state.SkipWithError(("no PostgreSQL server: " + Server().Reason()).c_str());
        return false;
    }
    // Checked only after the server, because the first Lab() call creates the database. Its result
    // is kept in a static, so an empty name stays empty for the rest of the run and skips every
    // later benchmark too.
    if (Lab().Database.empty()) {
        state.SkipWithError("cannot create the lab database");
        return false;
    }
    return true;
}

// Root is declared before Destination, so the destination is destroyed while its directory still
// exists.
struct Workstation {
    QTemporaryDir Root;
    std::unique_ptr<gl::RecordsDestination> Destination;

    explicit Workstation(const std::string& name)
    {
        const gl::RecordsSettings s =
            gl::test::LabSettings(Server(), Lab(), std::filesystem::path(Root.path().toStdString()), name);
        Destination = std::make_unique<gl::RecordsDestination>(gl::CheckRecordsSettings(s));
        Destination->SetAccount("student-" + name);
        Destination->Flush();   // connected, tables made
    }
};

void BM_OneRecordThroughTheDestination(benchmark::State& state)
{
    if (!Ready(state)) return;
    Workstation ws("one");
    int i = 0;
    for (auto _ : state) {
        const gl::RecordWrite w = ws.Destination->WriteDataRecord(Sample(i++));
        // Ok alone is not enough: a record put in the local queue is also Ok, and would time the
        // wrong path.
        if (!w.Ok || w.Place != gl::RecordPlace::Server) {
            state.SkipWithError(w.Message.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
// Wall time is used because much of a write is spent waiting for the server, which CPU time would
// miss.
BENCHMARK(BM_OneRecordThroughTheDestination)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneRecordServerOnly(benchmark::State& state)
{
    if (!Ready(state)) return;
    QTemporaryDir root;
    gl::RecordsServer server(
        gl::test::LabSettings(Server(), Lab(), std::filesystem::path(root.path().toStdString()), "direct"),
        Lab().Password);
    // Opened before the loop, so connecting is not part of the time per record.
    if (const gl::ServerOpen o = server.Open(); !o.Ok) {
        state.SkipWithError(o.Message.c_str());
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const gl::PendingRecord r{gl::NewRecordMeta("student", "direct"), Sample(i++)};
        // The span only refers to r, which lives until the end of the iteration. Making the record
        // and its metadata is timed along with the send.
        const gl::ServerSend s = server.Send(std::span<const gl::PendingRecord>(&r, 1));
        if (!s.Ok) {
            state.SkipWithError(s.Message.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneRecordServerOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The server unreachable: the record goes into the local queue.
void BM_OneRecordQueuedWhileTheServerIsDown(benchmark::State& state)
{
    if (!Ready(state)) return;
    QTemporaryDir root;
    gl::RecordsSettings s =
        gl::test::LabSettings(Server(), Lab(), std::filesystem::path(root.path().toStdString()), "down");
    s.Port = gl::test::FreeLoopbackPort();
    gl::RecordsOptions options;
    // Longer than the benchmark runs, so that connection retries do not disturb the timed writes.
    options.RetryInterval = std::chrono::hours(1);
    gl::RecordsDestination d(gl::CheckRecordsSettings(s), options);
    d.Flush();   // the failed connection at start
    int i = 0;
    for (auto _ : state) {
        const gl::RecordWrite w = d.WriteDataRecord(Sample(i++));
        if (!w.Ok || w.Place != gl::RecordPlace::Queue) {
            state.SkipWithError(w.Message.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneRecordQueuedWhileTheServerIsDown)->Unit(benchmark::kMillisecond)->UseRealTime();

// 30 workstations press "数据记录" 20 times each, all at once.
void BM_ClassOf30Writing20Each(benchmark::State& state)
{
    if (!Ready(state)) return;
    constexpr int kStations = 30;
    constexpr int kEach = 20;
    std::vector<std::unique_ptr<Workstation>> stations;
    // All 30 are connected before the loop, so the timed rounds hold only writes.
    for (int i = 0; i < kStations; ++i) stations.push_back(std::make_unique<Workstation>("ws" + std::to_string(i)));
    double worstMs = 0.0;
    double records = 0.0;
    double seconds = 0.0;
    std::atomic<int> failures{0};
    for (auto _ : state) {
        // One slot per thread, so no lock is needed; the slots are read only after the joins.
        std::vector<double> worst(kStations, 0.0);
        std::atomic<int> waiting{kStations};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int s = 0; s < kStations; ++s) {
            threads.emplace_back([&, s] {
                // Each thread reports in, then spins until go is set, which keeps thread creation
                // out of the measured time.
                --waiting;
                while (!go) std::this_thread::yield();
                for (int i = 0; i < kEach; ++i) {
                    const auto start = Clock::now();
                    const gl::RecordWrite w = stations[static_cast<std::size_t>(s)]->Destination->WriteDataRecord(Sample(i));
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    worst[static_cast<std::size_t>(s)] = std::max(worst[static_cast<std::size_t>(s)], ms);
                    if (!w.Ok || w.Place != gl::RecordPlace::Server) ++failures;
                }
            });
        }
        while (waiting > 0) std::this_thread::yield();
        // Read before go is set, so no write can begin ahead of the measured interval.
        const auto start = Clock::now();
        go = true;
        for (std::thread& t : threads) t.join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        // Adds 600 a round. The rate below divides the total by the summed round times: two rounds
        // of 2 s each would give 1200 / 4 = 300 records per second.
        records += kStations * kEach;
        worstMs = std::max(worstMs, *std::max_element(worst.begin(), worst.end()));
    }
    if (failures > 0) state.SkipWithError((std::to_string(failures.load()) + " records did not reach the server").c_str());
    state.counters["records_per_s"] = benchmark::Counter(records / seconds);
    state.counters["worst_latency_ms"] = benchmark::Counter(worstMs);
}
// Manual time takes the value given to SetIterationTime, and the fixed five rounds write 3000
// records in all.
BENCHMARK(BM_ClassOf30Writing20Each)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
