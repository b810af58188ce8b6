/*
 * Gives benchmarks the game's material table, material tiles and structure table, loaded once per
 * process from a scratch folder linked to the source tree's data, and a runner that reports to
 * standard error.
 */
#include "bench/ShippedContent.h"

#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/StructureDatabase.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>

void LoadShippedContent() {
    // The static's initialiser runs the lambda only on the first call, so later calls return at
    // once.
    static const bool loaded = [] {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / "orvane-bench";
        fs::create_directories(dir);
        std::error_code ignored;
        // Removing a leftover link first lets the symlink be made again on a rerun; the error code
        // keeps a missing link from throwing.
        fs::remove(dir / "data", ignored);
        fs::create_directory_symlink(fs::path(ORVANE_SOURCE_DIR) / "data", dir / "data");
        fs::current_path(dir);
        MaterialDatabase::Load("data/materials.json");
        MaterialTextureAtlas::Load();
        StructureDatabase::Load("data/structures.json");
        return true;
    }();
    (void)loaded;
}

int RunBenchmarksOnStandardError(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
