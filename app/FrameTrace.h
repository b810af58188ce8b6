// FrameTrace: a record of what one game frame did, in order, for the frame's tests.
//
// The game never sets one. A test hands the Application a trace and reads back which numbered
// steps of the update each frame reached and which chunks were handed to creature population.
#pragma once

#include <utility>
#include <vector>

struct FrameTrace {
    std::vector<int> steps;                          // numbered steps reached, in order
    std::vector<std::pair<int, int>> populated;      // chunk (cx, cy) of each population request
};
