// ExpeditionSystem: the seven long-running goals and the trophy cabin.
//
// Each expedition has a goal, progress towards it and a completed flag; completions wait in a
// queue until the game announces them, and the cabin position says where earned trophies are
// shown. The save reader restores the entries directly. Main thread only.
#pragma once

#include <array>
#include <vector>

// One static row of the expedition table.
struct ExpeditionDef {
    const char* name;
    const char* goalText;
    const char* trophy;
    const char* trophyEffect;
    float goal;
};

class ExpeditionSystem {
public:
    static constexpr int kCount = 7;

    // The table row of an expedition; index 0 .. 6.
    static const ExpeditionDef& Def(int index);

    // All progress 0, nothing completed, no cabin, queue empty; the cabin position is kept.
    void Reset();
    // Progress and completed flag of one expedition, as a save holds them: no completion is queued.
    // An index outside 0 .. 6 is ignored.
    void SetEntry(int index, float progress, bool completed);

    std::array<float, kCount> m_Progress{};   // towards each goal, in table order
    std::array<bool, kCount> m_Completed{};   // goal reached
    float m_CabinX = 0.0f;                     // world position of the trophy cabin
    float m_CabinY = 0.0f;
    bool m_CabinPlaced = false;
    std::vector<int> m_CompletedQueue;         // completions not yet announced, oldest first
};
