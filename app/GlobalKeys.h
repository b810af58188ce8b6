// GlobalKeys: the program's one-shot keys and the elixirs the Q key uses, as tables.
//
// ProcessEvents walks the key table in its order each frame; rows marked whilePlaying run only
// while a world is being played. Q uses the first elixir of the priority table the bag holds.
#pragma once

#include <SDL3/SDL_scancode.h>

#include <cstdint>

namespace GlobalKeys {

inline constexpr int kEscape = SDL_SCANCODE_ESCAPE;
inline constexpr int kDevConsole = SDL_SCANCODE_GRAVE;

enum class Action : std::uint8_t {
    CentreCamera, ToggleUi, Screenshot, Whistle, CallHorse, ToggleJournal, Interact, UseElixir, ToggleVessel,
    QuickSave, QuickLoad
};

struct Binding {
    int scancode;
    bool whilePlaying;
    Action action;
};

inline constexpr Binding kTable[] = {
    {SDL_SCANCODE_F, false, Action::CentreCamera},
    {SDL_SCANCODE_F11, false, Action::ToggleUi},
    {SDL_SCANCODE_F12, false, Action::Screenshot},
    {SDL_SCANCODE_T, true, Action::Whistle},
    {SDL_SCANCODE_H, true, Action::CallHorse},
    {SDL_SCANCODE_J, true, Action::ToggleJournal},
    {SDL_SCANCODE_E, true, Action::Interact},
    {SDL_SCANCODE_Q, true, Action::UseElixir},
    {SDL_SCANCODE_V, true, Action::ToggleVessel},
    {SDL_SCANCODE_F5, false, Action::QuickSave},
    {SDL_SCANCODE_F9, false, Action::QuickLoad},
};

enum class ElixirEffect : std::uint8_t { Warp, Invisibility, RevealCaves, SlowBreath, FuelBoost, SuperJump };

struct Elixir {
    std::uint8_t item;       // ItemId
    ElixirEffect effect;
    const char* popup;       // shown 14 cells above the player
    std::uint32_t colour;    // of the popup: alpha, blue, green, red from the top byte down
    const char* log;         // INFO line
};

// In the order Q tries them.
inline constexpr Elixir kElixirs[] = {
    {164, ElixirEffect::Warp, "Warped to surface!", 0xffcc88ffu,
     "[Alchemy] Warp Elixir used \xE2\x80\x94 teleported to surface."},
    {169, ElixirEffect::Invisibility, "Void Cloak active! (30s)", 0xffaa66ffu,
     "[Alchemy] Void Cloak used \xE2\x80\x94 invisible for 30s."},
    {170, ElixirEffect::RevealCaves, "Star Map revealed the caves!", 0xffffcc44u,
     "[Alchemy] Star Map used \xE2\x80\x94 revealed 500px radius."},
    {167, ElixirEffect::SlowBreath, "Breath Elixir! O2 3x slower (90s)", 0xff44ddffu,
     "[Alchemy] Breath Elixir used \xE2\x80\x94 oxygen drain 3x slower for 90s."},
    {163, ElixirEffect::FuelBoost, "Hyper Fuel! 2x speed (60s)", 0xffff8844u,
     "[Alchemy] Hyper Fuel used \xE2\x80\x94 2x speed for 60s."},
    {166, ElixirEffect::SuperJump, "Plasma Fuel! Super jump (60s)", 0xff44ffffu,
     "[Alchemy] Plasma Fuel used \xE2\x80\x94 super jump for 60s."},
};

// The first elixir of the table for which held(item) is true; null when none is held.
template <typename Held>
const Elixir* FirstHeldElixir(const Held& held) {
    for (const Elixir& elixir : kElixirs) {
        if (held(elixir.item)) return &elixir;
    }
    return nullptr;
}

} // namespace GlobalKeys
