// CreatureSpriteSheet: the optional sprite sheets of creatures, animals, bosses and cave flora.
//
// For each of 34 creature kinds, four animation rows (0 idle, 1 moving, 2 a special action,
// 3 hurt) of frame textures cut from one PNG named in "data/sprites/enemies/_manifest.json". The
// sheets are art that may be missing: a kind without a usable sheet is drawn procedurally by its
// drawer, so every failure here is a log line and never stops the game. Held by WorldRenderer;
// main thread only (frames are GL textures).
#pragma once

#include "core/PixelBuffer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

enum class CreatureSpriteId : int {
    Slime = 0,
    Bat,
    Worm,
    Scorpion,
    Phantom,
    AlienDrone,
    VoidCrawler,
    MeteoriteGolem,
    Deer,
    Cow,
    Sheep,
    Camel,
    Jaguar,
    Panther,
    Horse,
    HorseBay,
    HorseBlack,
    HorseWhite,
    HorsePalomino,
    SlimeBlue,
    SlimeCrimson,
    SlimeObsidian,
    Eagle,
    Guardian,
    GuardianTorso,
    GuardianHead,
    SpaceEye,
    DeepShark,
    SandLeviathan,
    FrostColossus,
    SporeMother,
    Gloomspit,
    Blastcap,
    LanternBulb,
};

struct CreatureSheet {
    int cellW = 0;          // frame size in pixels, from the manifest
    int cellH = 0;
    float moveFps = 0.0f;   // animation speed from the manifest, read by the drawers
    std::vector<std::vector<std::unique_ptr<PixelBuffer>>> rows;  // rows 0 .. 3; empty = not loaded
};

class CreatureSpriteSheet {
public:
    static constexpr int kSheetCount = 34;
    static constexpr int kRowCount = 4;
    static constexpr const char* kManifestPath = "data/sprites/enemies/_manifest.json";
    static constexpr const char* kSheetFolder = "data/sprites/enemies/";

    // The manifest key and file stem of a kind ("slime", "horse_bay", ...).
    static const char* Key(CreatureSpriteId id);

    // Reads the manifest and every sheet it lists; true when at least one sheet loaded.
    bool Load();
    // Loads "<folder><key>.png" cut into cellW x cellH frames into that kind's entry.
    bool LoadSheet(CreatureSpriteId id, const std::string& key, int cellW, int cellH);
    // Frees every frame and loads again (the editor's texture manager).
    bool Reload();
    // Deletes every frame and its texture (while the GL context still exists).
    void Clear();

    // Frames in that row; 0 when the kind has no sheet.
    int FrameCount(CreatureSpriteId id, int row) const;
    // The frame at index (wrapping both ways) of that row, falling back to the idle row when the
    // row is empty; null when the kind has no sheet.
    PixelBuffer* GetFrame(CreatureSpriteId id, int row, int index) const;
    float GetMoveFps(CreatureSpriteId id) const;

private:
    // The entry of an id, or null for an id outside the table.
    const CreatureSheet* Find(CreatureSpriteId id) const;
    static void ClearRows(CreatureSheet& sheet);

    std::array<CreatureSheet, kSheetCount> m_Sheets;  // indexed by CreatureSpriteId
};
