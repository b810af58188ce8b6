// ItemIconAtlas: the icon textures by id.
#include "ui/ItemIconAtlas.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "ui/UiTextures.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int kIdCount = 256;

bool g_Initialised = false;                   // set by the first Initialize, success or not
std::array<unsigned int, kIdCount> g_Textures{};  // GL texture name per id; 0 = no icon
std::string g_BaseDir;                        // the data folder Initialize was given
UiTextures::TextureProcs g_Gl;                // this module's own texture entry points

std::string IconPath(int id) {
    return g_BaseDir + "/icons/" + std::to_string(id) + ".png";
}

} // namespace

namespace ItemIconAtlas {

void Initialize(const std::string& baseDir) {
    if (g_Initialised) return;
    g_Initialised = true;
    g_Textures.fill(0u);
    g_BaseDir = baseDir;
    if (!g_Gl.Fetch()) {
        Logger::Log(LogLevel::ERROR, "[ItemIconAtlas] Failed to load GL procs \xE2\x80\x94 icons disabled");
        return;
    }
    const int loaded = LoadIcons(0, kIdCount - 1);
    Logger::Log(LogLevel::INFO, LogFormat("[ItemIconAtlas] Loaded {} item icons.", loaded));
}

int LoadIcons(int first, int last) {
    if (!g_Gl.Complete()) return 0;
    int loaded = 0;
    for (int id = std::max(first, 0); id <= last && id < kIdCount; ++id) {
        const UiTextures::Image image = UiTextures::Decode(IconPath(id));
        if (!image.Loaded()) continue;
        // Linear when shrunk into a small slot, crisp pixels when enlarged.
        const unsigned int texture =
            g_Gl.Upload(image.pixels.get(), image.width, image.height, UiTextures::kLinear, UiTextures::kNearest);
        if (texture == 0) continue;  // beyond the driver's texture size: the slot keeps its colour
        g_Gl.Delete(g_Textures[static_cast<size_t>(id)]);
        g_Textures[static_cast<size_t>(id)] = texture;
        ++loaded;
    }
    return loaded;
}

unsigned int GetTexture(std::uint8_t id) {
    return g_Initialised ? g_Textures[id] : 0u;
}

void Shutdown() {
    if (!g_Initialised || !g_Gl.CanDelete()) return;
    for (unsigned int& texture : g_Textures) {
        g_Gl.Delete(texture);
        texture = 0;
    }
    g_Initialised = false;
}

} // namespace ItemIconAtlas
