// Window: the program's one SDL window with its OpenGL 4.1 core context.
//
// Knows the drawable size in pixels, presents each finished frame, and writes a requested
// screenshot of the frame as a PNG just before presenting it. Main thread only.
#pragma once

#include <string>

struct SDL_Window;
struct SDL_GLContextState;

struct WindowConfig {
    std::string title = "ZERIVAN Demo";  // window caption
    int width = 1280;                      // logical pixels
    int height = 720;                      // logical pixels
    bool vsync = true;                     // swap interval 1
};

// Size of the window for a desktop of the given size: 85% of it, capped at 1600 x 900, or
// 1280 x 720 when the desktop size is unknown (zero or negative).
void ComputeWindowSize(int desktopWidth, int desktopHeight, int& width, int& height);

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Create(const WindowConfig& config);
    void OnResize(int width, int height);
    void SwapBuffers();
    bool SaveScreenshot(const std::string& path, int width, int height);
    void Destroy();

    SDL_Window* GetSDLWindow() const { return m_Window; }
    SDL_GLContextState* GetContext() const { return m_Context; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetInitialHeight() const { return m_InitialHeight; }

    std::string m_PendingScreenshotPath;  // written by the next SwapBuffers; empty = no request

private:
    SDL_Window* m_Window = nullptr;          // the window
    SDL_GLContextState* m_Context = nullptr; // current on the main thread
    int m_Width = 1280;                      // drawable width in pixels
    int m_Height = 720;                      // drawable height in pixels
    int m_InitialHeight = 720;               // drawable height right after creation
};
