// SoundRandom: the shared linear congruential state of the sound effects.
#include "audio/SoundRandom.h"

namespace {

std::uint32_t g_State = SoundRandom::kInitialState;  // advanced by every draw
std::uint64_t g_Draws = 0;                           // draws since start, for the tests' counts

} // namespace

namespace SoundRandom {

float Next() {
    g_State = g_State * 1664525u + 1013904223u;  // modulo 2^32 by unsigned wrap-around
    ++g_Draws;
    return static_cast<float>(g_State) * 2.3283064365386963e-10f;  // 2^-32
}

std::uint32_t State() { return g_State; }
std::uint64_t DrawCount() { return g_Draws; }
void SetState(std::uint32_t state) { g_State = state; }

} // namespace SoundRandom
