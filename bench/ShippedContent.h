// ShippedContent: the game's own material and structure tables and material tiles, for benchmarks
// that should measure what the game does with them, and the runner those benchmarks share.
#pragma once

// Loads them once, from a scratch working folder that links to the source tree's data/ (the
// process stays in that folder, so "crash_log.txt" lands there and not in the tree).
void LoadShippedContent();

// Runs the registered benchmarks with their figures on standard error, for programs whose
// generators log to standard output (which they send to /dev/null first).
int RunBenchmarksOnStandardError(int argc, char** argv);
