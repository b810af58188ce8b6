// RadarIcons: loading the strips and picking the frame to draw.
#include "ui/RadarIcons.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "ui/UiTextures.h"

#include <array>
#include <cmath>

namespace {

// One loaded strip per kind. A texture of 0 marks a kind that failed or has not been loaded, and
// HasIcon tests only that.
struct IconEntry {
    unsigned int texture = 0;  // GL texture; 0 = none
    int frameCount = 0;        // frames side by side in the strip
    int frameSize = 0;         // pixels: the strip's height
};

// The stems follow RadarIconKind order. The array's size is kKindCount, so a new kind needs its
// stem added here.
constexpr std::array<const char*, RadarIcons::kKindCount> kStems = {"meteorite", "crystal", "darkmatter",
                                                                    "void",      "star",    "ship"};

// Set before anything can fail, so a failed Load is not retried until Unload clears it.
bool g_Attempted = false;                                // set by the first Load
std::array<IconEntry, RadarIcons::kKindCount> g_Icons{}; // by RadarIconKind
UiTextures::TextureProcs g_Gl;                           // this module's own texture entry points

bool ValidKind(int kind) {
    return kind >= 0 && kind < RadarIcons::kKindCount;
}

// Loads one kind; true when it got a texture.
bool LoadKind(const std::string& baseDir, int kind) {
    // Example: baseDir "assets" and kind 1 give "assets/textures/radar/radar_crystal", then
    // "_strip.png" or ".png" is appended.
    const std::string stem = baseDir + "/textures/radar/radar_" + kStems[static_cast<size_t>(kind)];
    const std::string stripPath = stem + "_strip.png";
    const std::string singlePath = stem + ".png";
    // The strip file is preferred whenever it exists; the single still frame is the fallback.
    const std::string& path = UiTextures::FileExists(stripPath) ? stripPath : singlePath;

    const UiTextures::Image image = UiTextures::Decode(path);
    if (!image.Loaded()) {
        Logger::Log(LogLevel::WARN, LogFormat("[RadarIcons] Missing icon: {}", singlePath));
        return false;
    }
    // The width must be a whole multiple of the height. 96x16 gives six 16-pixel frames, while
    // 100x16 is rejected. A height below 1 is rejected first, so the modulo never divides by zero.
    if (image.height < 1 || image.width % image.height != 0) {
        Logger::Log(LogLevel::WARN, LogFormat("[RadarIcons] {} is {}x{} \xE2\x80\x94 expected N square frames", path,
                                              image.width, image.height));
        return false;
    }
    // Nearest filtering both ways keeps the pixel frames sharp. An upload result of 0 is reported
    // as an image too large for the GPU.
    const unsigned int texture =
        g_Gl.Upload(image.pixels.get(), image.width, image.height, UiTextures::kNearest, UiTextures::kNearest);
    if (texture == 0) {
        Logger::Log(LogLevel::WARN, LogFormat("[RadarIcons] {} is {}x{} \xE2\x80\x94 larger than this GPU's textures ({})",
                                              path, image.width, image.height, g_Gl.MaxTextureSize()));
        return false;
    }
    // Stores frameCount as width / height and frameSize as the height, e.g. {tex, 6, 16} for
    // 96x16.
    g_Icons[static_cast<size_t>(kind)] = {texture, image.width / image.height, image.height};
    return true;
}

} // namespace

namespace RadarIcons {

const char* Stem(int kind) {
    return ValidKind(kind) ? kStems[static_cast<size_t>(kind)] : nullptr;
}

void Load(const std::string& baseDir) {
    if (g_Attempted) return;
    g_Attempted = true;
    // Without the texture entry points no kind loads. Because g_Attempted is already set, the
    // failure stays until Unload.
    if (!g_Gl.Fetch()) {
        Logger::Log(LogLevel::ERROR, "[RadarIcons] Failed to load GL procs \xE2\x80\x94 radar icons disabled");
        return;
    }
    int loaded = 0;
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (LoadKind(baseDir, kind)) ++loaded;
    }
    Logger::Log(LogLevel::INFO, LogFormat("[RadarIcons] Loaded {}/{} radar icons", loaded, kKindCount));
}

void Unload() {
    if (g_Gl.CanDelete()) {
        for (IconEntry& icon : g_Icons) {
            // Each texture is handed to Delete and its entry reset to empty, so HasIcon is false
            // afterwards.
            g_Gl.Delete(icon.texture);
            icon = {};
        }
    }
    g_Attempted = false;
}

bool HasIcon(int kind) {
    return ValidKind(kind) && g_Icons[static_cast<size_t>(kind)].texture != 0;
}

int FrameCount(int kind) {
    return HasIcon(kind) ? g_Icons[static_cast<size_t>(kind)].frameCount : 0;
}

int FrameAt(int frameCount, int kind, double seconds) {
    // Strips of 0 or 1 frames always show frame 0.
    if (frameCount < 2) return 0;
    // Example: seconds 1.0, kind 2 and 4 frames give 6 + 3.4 = 9.4. That truncates to 9, and 9 % 4
    // = 1.
    const double frame = std::trunc(seconds * kFramesPerSecond + static_cast<double>(kind) * kPhasePerKind);
    const long long index = static_cast<long long>(frame) % frameCount;
    // A negative time gives a negative remainder, which is moved back into range. Example: seconds
    // -0.5, kind 0 and 4 frames give -3, then -3 % 4 = -3, then -3 + 4 = 1.
    return static_cast<int>(index < 0 ? index + frameCount : index);
}

void Draw(ImDrawList* drawList, int kind, ImVec2 centre, float size, ImU32 tint) {
    if (!drawList || !HasIcon(kind)) return;
    const IconEntry& icon = g_Icons[static_cast<size_t>(kind)];
    const int frame = FrameAt(icon.frameCount, kind, ImGui::GetTime());
    // The UVs span one frame of the strip across its full height. Frame 1 of 4 samples u 0.25 ..
    // 0.5 and v 0 .. 1.
    const float count = static_cast<float>(icon.frameCount);
    const float half = size * 0.5f;
    drawList->AddImage(ImTextureRef(static_cast<ImTextureID>(icon.texture)), ImVec2(centre.x - half, centre.y - half),
                       ImVec2(centre.x + half, centre.y + half), ImVec2(static_cast<float>(frame) / count, 0.0f),
                       ImVec2(static_cast<float>(frame + 1) / count, 1.0f), tint);
}

} // namespace RadarIcons
