// SceneState and EditorPlayState: what a frame runs.
//
// The scene state picks the update and the render pass of every frame (front-end screens, the
// world build, the game); the play state separates the editor's editing view from play.
#pragma once

#include <cstdint>

enum class SceneState : std::uint8_t {
    Splash = 0,    // the world-build cinematic
    MainMenu = 1,  // the main menu, or the load-session screen
    Loading = 2,   // the loading screen; the update builds the world
    InGame = 3,    // the game (or the editor panels when game mode is off)
};

enum class EditorPlayState : int {
    Editing = 0,
    Playing = 1,
};
