// Logger throughput (console and "crash_log.txt"), alone and with contention. The log lines go to
// standard output, so read the figures from a separate report:
//   logger_bench --benchmark_out=/dev/stderr --benchmark_out_format=console > /dev/null
#include "core/Logger.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Writes the log file into a scratch folder, once per process.
void PrepareOnce() {
    static const bool prepared = [] {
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
