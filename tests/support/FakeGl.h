// FakeGl: a stand-in for the texture entry points of the interface's texture seam (UiTextures).
//
// Install() makes the skin and icon modules resolve their entry points here: glGenTextures hands
// out names 1, 2, 3..., glTexImage2D records each upload with the filters set on the bound name,
// glDeleteTextures records the names deleted and glGetIntegerv reports a chosen largest texture
// size. One entry point can be withheld (its lookup returns null) to test the modules' fallback.
#pragma once

#include <string>
#include <vector>

namespace FakeGl {

struct Upload {
    unsigned int texture = 0;
    int width = 0;
    int height = 0;
    int minFilter = 0;
    int magFilter = 0;
};

struct State {
    unsigned int nextName = 1;          // the name the next glGenTextures hands out
    unsigned int bound = 0;             // the name bound to GL_TEXTURE_2D
    int pendingMin = 0;                 // filters set on the bound name
    int pendingMag = 0;
    std::vector<unsigned int> generated;
    std::vector<Upload> uploads;
    std::vector<unsigned int> deleted;
    int maxTextureSize = 16384;         // what glGetIntegerv(GL_MAX_TEXTURE_SIZE) reports
    std::string withheld;               // the entry point whose lookup returns null ("" = none)
    int calls = 0;                      // every call into the fake
};

// Resets the recorded state and makes the texture seam resolve through the fake.
State& Install();
// The recorded state.
State& Get();
// Restores SDL's lookup.
void Uninstall();

// The upload of a texture name, or null.
const Upload* FindUpload(unsigned int texture);

} // namespace FakeGl
