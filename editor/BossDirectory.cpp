// BossDirectory: the Keepers' places from the cave generator's lairs.
#include "editor/BossDirectory.h"

#include "worldgen/CaveWorldGenerator.h"

#include <algorithm>

namespace {

constexpr const char* kVoidEyeTip = "Tip: space has no air \xE2\x80\x94 /oxygen first.";
constexpr const char* kDeepSharkTip = "Tip: the trench drowns \xE2\x80\x94 /oxygen first.";
constexpr const char* kSporeMotherTip =
    "Tip: the Gloomgarden is dark \xE2\x80\x94 bring light, and mind the blastcaps.";

BossDirectoryEntry Present(const char* name, int x, int y, bool slain, const char* tip) {
    return {name, static_cast<float>(x), static_cast<float>(y), true, slain, tip};
}

BossDirectoryEntry Absent(const char* name) {
    return {name, 0.0f, 0.0f, false, false, nullptr};
}

} // namespace

BossDirectory BuildBossDirectory(CaveWorldGenerator& g, const std::array<bool, kKeeperCount>& slain) {
    // Until the carving has run (perhaps right now on the chunk worker) the Guardian's row is not
    // known, and reading it would race with that thread.
    g.EnsureCavesCarved();
    BossDirectory directory;
    directory.reserve(kKeeperCount);
    // The first three Keepers live in every cave world.
    directory.push_back(Present("Guardian", g.m_VolcanoX, g.m_GuardianY, slain[0], nullptr));
    directory.push_back(Present("Slime King", g.m_SlimeKingX, g.m_SlimeKingFloorY - 1, slain[1], nullptr));
    directory.push_back(Present("Eye of the Void", g.m_VoidEyeX, g.m_VoidEyeY, slain[2], kVoidEyeTip));
    // The shark waits above its sea floor, but never above row 60.
    directory.push_back(g.m_DeepSharkX != kLairNone
                            ? Present("Deep Shark", g.m_DeepSharkX, std::max(60, g.m_DeepSharkY - 140), slain[3],
                                      kDeepSharkTip)
                            : Absent("Deep Shark"));
    directory.push_back(g.m_SandLeviathanX != kLairNone
                            ? Present("Sand Leviathan", g.m_SandLeviathanX, g.SurfaceHeight(g.m_SandLeviathanX) - 12,
                                      slain[4], nullptr)
                            : Absent("Sand Leviathan"));
    directory.push_back(g.m_FrostColossusX != kLairNone
                            ? Present("Frost Colossus", g.m_FrostColossusX, g.m_FrostColossusY - 2, slain[5], nullptr)
                            : Absent("Frost Colossus"));
    directory.push_back(g.m_SporeMotherX != kLairNone
                            ? Present("Spore Mother", g.m_SporeMotherX, g.m_SporeMotherFloorY - 2, slain[6],
                                      kSporeMotherTip)
                            : Absent("Spore Mother"));
    return directory;
}
