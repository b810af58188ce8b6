// SplashCinematic: the world-build cinematic that opens the game.
//
// On its first frame it builds the menu backdrop world, keeps a snapshot of the region's materials
// and empties it; then the ground rises from the bottom of the screen (0.6 .. 2.8 s), the crystal
// title is swept in from left to right with a chime per letter-step, the eight animals pop in one
// by one, and after 5.4 s (or at the first skip input) everything still missing is stamped in and
// the main menu takes over. Cells are only ever written into air, so whatever the simulation moved
// meanwhile stays where it went.
//
// Each frame touches only the band of rows the front passed and the columns the sweep passed, so
// any frame length, however long, leaves no row or chime out. Runs once per process; main thread.
#pragma once

#include <cstdint>
#include <vector>

class MenuBackdropWorld;

class SplashCinematic {
public:
    static constexpr float kFadeSeconds = 0.6f;
    static constexpr float kRiseStart = 0.6f;         // the ground starts to rise
    static constexpr float kRiseSeconds = 2.2f;
    static constexpr float kRiseFrontStart = 300.0f;  // below the region's view
    static constexpr float kRiseTravel = 390.0f;      // up to -90: above the highest ground
    static constexpr int kRiseMargin = 10;            // rows past each front, for the column jitter
    static constexpr float kSweepStart = 2.8f;        // the crystal title starts
    static constexpr int kSweepFirstColumn = -140;
    static constexpr int kSweepWidth = 300;           // columns swept in the sweep's one second
    static constexpr float kAnimalsStart = 3.8f;
    static constexpr float kAnimalInterval = 0.14f;
    static constexpr float kEndSeconds = 5.4f;
    static constexpr int kChimeCount = 9;
    static constexpr int kChimeColumns[kChimeCount] = {-85, -59, -33, -7, 19, 45, 71, 97, 123};

    // What one frame did, for the Application to act on.
    struct Frame {
        bool finished = false;  // the splash ended this frame: switch to the main menu
    };

    // One frame of the cinematic; skip is this frame's click, Space, Return or Escape.
    Frame Update(MenuBackdropWorld& backdrop, float dt, bool skip);

    bool Finished() const { return m_Finished; }

    float m_SplashTime = 0.0f;                    // seconds since the splash started; never reset
    float m_SplashFade = 0.0f;                    // fade-in, min(time / 0.6, 1); 1 once it ends
    std::vector<std::uint8_t> m_SplashSnapshot;   // the region's materials while the splash runs
    float m_SplashRiseFront = kRiseFrontStart;    // height of the rising front in the previous frame
    int m_SplashCrystalColumn = -512;             // column up to which the sweep has stamped
    int m_SplashAnimalsSpawned = 0;               // splash animals already in the world
    bool m_SplashPrepared = false;                // the backdrop was built and snapshotted

private:
    void Prepare(MenuBackdropWorld& backdrop);
    void Rise(MenuBackdropWorld& backdrop);
    void SweepCrystal(MenuBackdropWorld& backdrop);
    void Finish(MenuBackdropWorld& backdrop);

    bool m_Finished = false;                      // the main menu has taken over
};
