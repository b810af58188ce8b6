// Window: creation, presentation and screenshots.
#include "core/Window.h"

#include "core/GlApi.h"
#include "core/LogFormat.h"
#include "core/Logger.h"

#include <SDL3/SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <vector>

// The window covers 85% of the desktop, capped at 1600 x 900: 1920 x 1080 gives 1632 x 918, capped
// to 1600 x 900. A desktop size of 0 or less on either axis gives 1280 x 720.
void ComputeWindowSize(int desktopWidth, int desktopHeight, int& width, int& height) {
    if (desktopWidth > 0 && desktopHeight > 0) {
        // Single-precision products truncated toward zero: 1366 x 768 gives 1161 x 652.
        width = std::min(static_cast<int>(static_cast<float>(desktopWidth) * 0.85f), 1600);
        height = std::min(static_cast<int>(static_cast<float>(desktopHeight) * 0.85f), 900);
    } else {
        width = 1280;
        height = 720;
    }
}

Window::~Window() {
    Destroy();
}

bool Window::Create(const WindowConfig& config) {
    Logger::Log(LogLevel::INFO, LogFormat("Creating window: {}x{} \"{}\"", config.width, config.height, config.title));

    // Set before SDL_CreateWindow and SDL_GL_CreateContext, which use them to make a 4.1 core,
    // double-buffered context with a 24-bit depth buffer.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    m_Window = SDL_CreateWindow(config.title.c_str(), config.width, config.height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!m_Window) {
        Logger::Log(LogLevel::ERROR, LogFormat("Failed to create SDL window: {}", SDL_GetError()));
        return false;
    }
    SDL_SetWindowPosition(m_Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(m_Window);
    SDL_RaiseWindow(m_Window);

    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context) {
        Logger::Log(LogLevel::ERROR, LogFormat("Failed to create OpenGL context: {}", SDL_GetError()));
        // A failed context returns false with the window still open; Destroy, run by the
        // destructor, closes it.
        return false;
    }
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);  // not available everywhere (Xvfb): ignored

    int pixelWidth = config.width;
    int pixelHeight = config.height;
    // On high-density displays the pixel size can exceed the logical size; m_Width and m_Height
    // hold pixels for the viewport and screenshots, and a nonpositive answer falls back to the
    // requested size.
    SDL_GetWindowSizeInPixels(m_Window, &pixelWidth, &pixelHeight);
    m_Width = pixelWidth > 0 ? pixelWidth : config.width;
    m_Height = pixelHeight > 0 ? pixelHeight : config.height;
    // Keeps the first pixel height; later resizes change only m_Width and m_Height.
    m_InitialHeight = m_Height;
    Logger::Log(LogLevel::INFO, LogFormat("Window pixel size: {}x{} (logical {}x{})", pixelWidth, pixelHeight,
                                          config.width, config.height));

    // Only GL 1.1 entry points exist before the renderer loads the rest; glGetString is one of them.
    using PfnGlGetString = const GLubyte*(APIENTRYP)(GLenum name);
    const auto getString = GlGetProc<PfnGlGetString>("glGetString");
    // A missing entry point and a null string both log as "unknown".
    auto glText = [getString](GLenum name) -> std::string {
        const GLubyte* text = getString ? getString(name) : nullptr;
        return text ? reinterpret_cast<const char*>(text) : "unknown";
    };
    Logger::Log(LogLevel::INFO, "Window created successfully");
    Logger::Log(LogLevel::INFO, LogFormat("OpenGL Vendor:   {}", glText(GL_VENDOR)));
    Logger::Log(LogLevel::INFO, LogFormat("OpenGL Renderer: {}", glText(GL_RENDERER)));
    Logger::Log(LogLevel::INFO, LogFormat("OpenGL Version:  {}", glText(GL_VERSION)));
    return true;
}

// Stores the sizes as given; BeginFrame's viewport and the next screenshot use them.
void Window::OnResize(int width, int height) {
    m_Width = width;
    m_Height = height;
    Logger::Log(LogLevel::TRACE, LogFormat("Window resized to {}x{}", width, height));
}

void Window::SwapBuffers() {
    // The screenshot is read before the swap, from the back buffer holding the finished frame; the
    // path is cleared on success or failure, so one request makes one attempt.
    if (!m_PendingScreenshotPath.empty()) {
        if (SaveScreenshot(m_PendingScreenshotPath, m_Width, m_Height)) {
            Logger::Log(LogLevel::INFO, LogFormat("Screenshot saved: {}", m_PendingScreenshotPath));
        } else {
            Logger::Log(LogLevel::WARN, LogFormat("Screenshot failed: {}", m_PendingScreenshotPath));
        }
        m_PendingScreenshotPath.clear();
    }
    if (m_Window) SDL_GL_SwapWindow(m_Window);
}

bool Window::SaveScreenshot(const std::string& path, int width, int height) {
    if (width < 1 || height < 1) return false;
    if (!glReadPixels || !glPixelStorei) return false;  // no renderer has loaded the entry points yet
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> read(rowBytes * static_cast<size_t>(height), 0);
    // Pack alignment 1 keeps each row exactly width * 4 bytes, matching rowBytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, read.data());

    // OpenGL rows run bottom-up, PNG rows top-down.
    std::vector<unsigned char> flipped(read.size());
    // Output row r takes read row height - 1 - r: with height 3, row 0 takes row 2 and row 2 takes
    // row 0.
    for (int row = 0; row < height; ++row) {
        std::copy_n(read.data() + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes,
                    flipped.data() + static_cast<size_t>(row) * rowBytes);
    }
    // The stride is rowBytes; a nonzero result from stbi_write_png means the file was written.
    return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(rowBytes)) != 0;
}

void Window::Destroy() {
    // The context goes before the window it was made for; both pointers are nulled, so a second
    // call (the destructor after an explicit Destroy) releases nothing twice, though it logs
    // again.
    if (m_Context) {
        SDL_GL_DestroyContext(m_Context);
        m_Context = nullptr;
    }
    if (m_Window) {
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
    }
    Logger::Log(LogLevel::INFO, "Window destroyed");
}
