// Renderer: frame bracket and user-interface context.
#include "core/Renderer.h"

#include "core/GlApi.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "core/Window.h"
#include "core/platform/Platform.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl3.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr float kFontSizePixels = 16.0f;

bool FileExists(const std::string& path) {
    std::error_code error;  // a path that cannot be examined counts as missing
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

// The two working-directory paths are tried before the installation folder and the first regular
// file found wins; an empty folder skips the last step.
std::string Renderer::ChooseFontPath(const std::string& installFolder) {
    if (FileExists(kPixelFontPath)) return kPixelFontPath;
    if (FileExists(kFallbackFontFile)) return kFallbackFontFile;
    if (!installFolder.empty()) {
        // Named in the system's own separators, as the log shows it: "C:\Orvane\..." on Windows.
        const std::string installed = Platform::NativeAbsolutePath(installFolder + kFallbackFontFile);
        if (FileExists(installed)) return installed;
    }
    return {};
}

bool Renderer::Initialize(Window& window) {
    Logger::Log(LogLevel::INFO, "Initializing renderer...");
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keyboard navigation and the docking bit (0x80); the docking bit only matters to docking builds
    // of Dear ImGui, which Debian's is not.
    constexpr ImGuiConfigFlags kDockingEnableBit = 1 << 7;
    // The bits are or-ed in, keeping any flags already set on the new context.
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | kDockingEnableBit;

    const std::string fontPath = ChooseFontPath(Platform::ProjectRootFolder());
    // An empty path skips loading, and a file that fails to load also falls back to the built-in
    // font.
    if (!fontPath.empty() && io.Fonts->AddFontFromFileTTF(fontPath.c_str(), kFontSizePixels)) {
        Logger::Log(LogLevel::INFO, LogFormat("Successfully loaded custom font from: {}", fontPath));
    } else {
        Logger::Log(LogLevel::WARN, "Could not load custom font, using default ImGui font.");
    }

    ImGui::StyleColorsLight();
    // The back ends attach to this window's SDL window and GL context, so Window::Create must have
    // succeeded first; "#version 410" matches the 4.1 core context it requests.
    ImGui_ImplSDL3_InitForOpenGL(window.GetSDLWindow(), window.GetContext());
    ImGui_ImplOpenGL3_Init("#version 410");

    m_Initialized = true;
    Logger::Log(LogLevel::INFO, "Renderer initialized (OpenGL + Dear ImGui)");
    return true;
}

void Renderer::BeginFrame(Window& window) {
    // The viewport uses the window's stored pixel size, which OnResize keeps current.
    glViewport(0, 0, window.GetWidth(), window.GetHeight());
    glClearColor(0.05f, 0.05f, 0.08f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Both back ends start their frame before ImGui::NewFrame, the order Dear ImGui requires.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL3_NewFrame();
    ImGui::NewFrame();
}

void Renderer::EndFrame(Window& window) {
    ImGui::Render();
    // ImGui::Render builds the draw data and it is drawn before SwapBuffers, so the user interface
    // is already in the back buffer when a pending screenshot reads it.
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    window.SwapBuffers();
}

void Renderer::Shutdown() {
    // A renderer never initialized, or already shut down, returns at once, so a second call does
    // nothing.
    if (!m_Initialized) return;
    ImGuiIO& io = ImGui::GetIO();
    // The layout is written while the context still exists, before the back ends and context go.
    if (io.IniFilename) ImGui::SaveIniSettingsToDisk(io.IniFilename);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL3_Shutdown();
    ImGui::DestroyContext();
    m_Initialized = false;
    Logger::Log(LogLevel::INFO, "Renderer shut down");
}
