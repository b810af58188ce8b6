// Renderer: brackets every frame and owns the Dear ImGui context with its SDL3 and OpenGL3 back ends.
//
// BeginFrame sets the viewport, clears to the game's dark blue-grey and opens a user-interface
// frame; EndFrame draws the user interface and presents. Initialize also loads the OpenGL entry
// points that every other component shares (see GlApi.h). Main thread only.
#pragma once

#include <string>

class Window;

class Renderer {
public:
    bool Initialize(Window& window);
    void BeginFrame(Window& window);
    void EndFrame(Window& window);
    void Shutdown();

    bool IsInitialized() const { return m_Initialized; }

    // The font file to load: "data/fonts/pixel.ttf", else the fallback font in the working
    // directory, else the fallback in the game's installation folder; empty when none exists.
    static std::string ChooseFontPath(const std::string& installFolder);

    static constexpr const char* kPixelFontPath = "data/fonts/pixel.ttf";
    static constexpr const char* kFallbackFontFile = "orvane_ui.ttf";

private:
    bool m_Initialized = false;  // set once the user-interface context and back ends exist
};
