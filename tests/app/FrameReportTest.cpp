// FrameReport: the "[PERF]" line's averages and the loading screen's redraw throttle.
#include "app/FrameReport.h"

#include <gtest/gtest.h>

// The totals 2.0, 6.0 and 40.0 ms over 4 frames give events 0.50, update 1.50, render 10.00 and
// avg 48 / 4 = 12.0; worst 16.26 is printed to one decimal and the scan total 1.0 ms as 0.25 ms
// per frame.
TEST(FrameReportTest, PerfLineAveragesEachPhaseOverTheWindowsFrames) {
    EXPECT_EQ(FrameReport::FormatPerfLine(4, 2.0, 6.0, 40.0, 16.26, 1.0, 3, 12),
              "[PERF] 4 frames avg=12.0ms worst=16.3ms | events=0.50 update=1.50 render=10.00 | "
              "furnScan=0.25ms/f (3 scans) | chunks=12");
}

// With 0 frames the divisor becomes 1, so the 3.0 ms of events and the 0.5 ms of scanning print
// unchanged, and avg is 3.0.
TEST(FrameReportTest, AnEmptyWindowDividesByOneFrame) {
    EXPECT_EQ(FrameReport::FormatPerfLine(0, 3.0, 0.0, 0.0, 0.0, 0.5, 0, 0),
              "[PERF] 0 frames avg=3.0ms worst=0.0ms | events=3.00 update=0.00 render=0.00 | "
              "furnScan=0.50ms/f (0 scans) | chunks=0");
}

TEST(FrameReportTest, TheLoadingScreenRedrawsAtMostEvery33Milliseconds) {
    struct Case {
        std::uint64_t now;
        std::uint64_t last;
        bool due;
    };
    // A last time of 0 counts as no earlier draw, so 5 ms is enough; otherwise 1032 - 1000 = 32 ms
    // is too soon and 33 ms is due.
    for (const Case c : {Case{5, 0, true},        // the very first call always draws
                         Case{1010, 1000, false}, // two calls within 33 ms draw once
                         Case{1032, 1000, false},
                         Case{1033, 1000, true},
                         Case{9000, 1000, true}}) {
        EXPECT_EQ(FrameReport::LoadingRedrawDue(c.now, c.last), c.due) << c.now << " after " << c.last;
    }
}
