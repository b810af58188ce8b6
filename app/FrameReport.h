// FrameReport: the "[PERF]" line the main loop logs every few seconds, and the throttle of the
// loading-screen redraws during a long world build.
#pragma once

#include "core/LogFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace FrameReport {

constexpr double kWindowSeconds = 3.0;            // one "[PERF]" line per window
constexpr std::uint64_t kLoadingRedrawMs = 33;    // at most ~30 loading-screen redraws a second

// The averages divide by at least one frame, so an empty window reports zeros, not NaN.
inline std::string FormatPerfLine(int frames, double eventsMs, double updateMs, double renderMs, double worstMs,
                                  double furnitureScanMs, int furnitureScans, std::size_t loadedChunks) {
    const double n = static_cast<double>(std::max(frames, 1));
    return LogFormat("[PERF] {} frames avg={:.1f}ms worst={:.1f}ms | events={:.2f} update={:.2f} render={:.2f} | "
                     "furnScan={:.2f}ms/f ({} scans) | chunks={}",
                     frames, (eventsMs + updateMs + renderMs) / n, worstMs, eventsMs / n, updateMs / n, renderMs / n,
                     furnitureScanMs / n, furnitureScans, loadedChunks);
}

// Whether the loading screen may be drawn again at nowMs when it was last drawn at lastMs
// (0 = never drawn, so the first call always draws).
inline bool LoadingRedrawDue(std::uint64_t nowMs, std::uint64_t lastMs) {
    return lastMs == 0 || nowMs - lastMs >= kLoadingRedrawMs;
}

} // namespace FrameReport
