// Logger throughput to "crash_log.txt" (console output discarded), alone and with contention.
#include "app/Logger.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

// Sends the console copy to /dev/null and the log file to a scratch folder, once per process.
void PrepareOnce() {
    static const bool prepared = [] {
        std::freopen("/dev/null", "w", stdout);
        const auto dir = std::filesystem::temp_directory_path() / "orvane-logger-bench";
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        return true;
    }();
    (void)prepared;
}

void BM_LogLine(benchmark::State& state) {
    PrepareOnce();
    const std::string message = "ChunkStore: integrated chunk (12, -3) in 0.42 ms";
    for (auto _ : state) Logger::Log(LogLevel::INFO, message);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_LogLine)->Name("Logger/lines")->UseRealTime();
BENCHMARK(BM_LogLine)->Name("Logger/lines_contended")->Threads(4)->UseRealTime();
