// Tool digging on a hand-built world: the disc of the radius, refusals by tool type and tier, the
// damage rule with its softening and structure division (and the values without a number), the
// cap on common-ground drops, flint, the dig sound and the waking of the neighbours.
#include "gameplay/ToolDigging.h"

#include "audio/SFXManager.h"
#include "gameplay/DropSystem.h"
#include "gameplay/ToolDatabase.h"
#include "render/ParticleSystem.h"
#include "tests/gameplay/DigTables.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace DigTables;

constexpr int kX = 100;  // the dig centre, well inside chunk (0, 0)
constexpr int kY = 100;
// One frame at 60 Hz, the dt used for single hits unless a test passes another.
constexpr float kFrame = 1.0f / 60.0f;

// Only the type, power, radius and tier are set. Every other field keeps ToolDef's default.
ToolDef MakeTool(ToolType type, float power, float radius, int tier = 1) {
    ToolDef tool;
    tool.type = type;
    tool.base_power = power;
    tool.radius = radius;
    tool.tier = tier;
    return tool;
}

class ToolDiggingTest : public ::testing::Test {
protected:
    void SetUp() override {
        DigTables::Load();
        // Chunk (0, 0) is created up front so the cells around (100, 100) can be written.
        m_World.Chunks().GetOrCreateChunk(0, 0);
        // Every sound the digging asks for is recorded by name in m_Sounds, which the tests
        // compare.
        m_Sfx.RecordRequestsInto(&m_Sounds);
    }

    void Fill(int x0, int y0, int x1, int y1, std::uint8_t material) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) m_World.SetCell(x, y, material);
        }
    }

    void Dig(const ToolDef& tool, float dt = kFrame, bool withParticles = true) {
        // The dig is aimed at the centre of cell (kX, kY), so the disc is symmetric about that
        // cell. Without particles, the null pointer is passed.
        DigWithTool(m_World, static_cast<float>(kX) + 0.5f, static_cast<float>(kY) + 0.5f, tool, dt,
                    withParticles ? &m_Particles : nullptr, &m_Drops, &m_Sfx);
    }

    int CountDrops(std::uint8_t item) const {
        int n = 0;
        // Only active drops of the item are counted.
        for (const DropRecord& drop : m_Drops.Drops()) n += drop.active && drop.item == item ? 1 : 0;
        return n;
    }

    World m_World;
    ParticleSystem m_Particles;
    DropSystem m_Drops;
    SFXManager m_Sfx;
    std::vector<std::string> m_Sounds;
};

} // namespace

TEST_F(ToolDiggingTest, ARadiusOfFourCoversADiscOfFortyNineCellsAndTakesAtLeastOne) {
    // Copper cells start at health 10, as the untouched cells outside the disc show.
    Fill(kX - 8, kY - 8, kX + 8, kY + 8, kCopper);
    Dig(MakeTool(ToolType::Generic, 0.001f, 4.0f));  // far below 1 a frame
    int damaged = 0;
    for (int y = kY - 8; y <= kY + 8; ++y) {
        for (int x = kX - 8; x <= kX + 8; ++x) {
            const Cell cell = m_World.GetCell(x, y);
            const int dx = x - kX, dy = y - kY;
            // Cells with dx² + dy² ≤ 16 are in the disc. Counting by column for dx = 0, ±1, ±2,
            // ±3, ±4 gives 9 + 14 + 14 + 10 + 2 = 49.
            const bool inDisc = dx * dx + dy * dy <= 16;
            EXPECT_EQ(cell.health, inDisc ? 9 : 10) << dx << "," << dy;
            damaged += cell.health == 9 ? 1 : 0;
        }
    }
    EXPECT_EQ(damaged, 49);
    // One call makes one sound, however many cells it damages. Copper sounds as "dig_dirt".
    EXPECT_EQ(m_Sounds, std::vector<std::string>{"dig_dirt"});
}

TEST_F(ToolDiggingTest, AToolOfTheWrongTypeOrTierLeavesTheCellAloneAndSilent) {
    struct Case {
        std::uint8_t material;
        ToolDef tool;
        bool digs;
    };
    // Stone needs a pickaxe, hard rock needs a pickaxe of tier 2, and wood needs an axe. An
    // undefined material cannot be dug by anything.
    const Case cases[] = {
        {kStone, MakeTool(ToolType::Shovel, 10.0f, 2.0f), false},
        {kStone, MakeTool(ToolType::Pickaxe, 10.0f, 2.0f), true},
        {kHardRock, MakeTool(ToolType::Pickaxe, 10.0f, 2.0f, 1), false},
        {kHardRock, MakeTool(ToolType::Pickaxe, 10.0f, 2.0f, 2), true},
        {kWood, MakeTool(ToolType::Pickaxe, 10.0f, 2.0f), false},
        {kWood, MakeTool(ToolType::Axe, 10.0f, 2.0f), true},
        {kUndefined, MakeTool(ToolType::Generic, 10.0f, 2.0f), false},
    };
    for (const Case& c : cases) {
        Fill(kX - 3, kY - 3, kX + 3, kY + 3, c.material);
        const std::uint8_t health = m_World.GetCell(kX, kY).health;
        m_Sounds.clear();
        Dig(c.tool);
        EXPECT_EQ(m_World.GetCell(kX, kY).health != health, c.digs) << int(c.material);
        // A refused dig must also make no sound.
        EXPECT_EQ(m_Sounds.empty(), !c.digs) << int(c.material);
        // CanDig must agree with what DigWithTool actually did to the cell.
        EXPECT_EQ(c.tool.CanDig(MaterialDatabase::Get(c.material)), c.digs) << int(c.material);
    }
    EXPECT_FALSE(MakeTool(ToolType::Generic, 1.0f, 1.0f).CanDig(MaterialDatabase::Get(0)));  // air
}

TEST(ToolDiggingDamageTest, ResistanceFloraAndStructureShapeTheDamage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float resistance, power, dt;
        bool flora;
        float modifier;
        int damage;
    };
    // Each expected value follows from power scaled by dt in 1/60 s frames and by 1 − resistance.
    // For example, 40 × (1 − 0.75) = 10, 40 / 4 = 10 for flora, and 40 / 2 = 20 in the doubling
    // structure. Results below 1 or without a value become 1, and results above 255 become 255.
    const Case cases[] = {
        {"plain", 0.0f, 10.0f, kFrame, false, 1.0f, 10},
        {"two frames' worth", 0.0f, 10.0f, 2.0f * kFrame, false, 1.0f, 20},
        {"resistance 0.75", 0.75f, 40.0f, kFrame, false, 1.0f, 10},
        {"flora without an axe: a quarter", 0.0f, 40.0f, kFrame, true, 1.0f, 10},
        {"structure 2 halves", 0.0f, 40.0f, kFrame, false, 2.0f, 20},
        {"below 1 counts as 1", 0.0f, 0.01f, kFrame, false, 1.0f, 1},
        {"full resistance still takes 1", 1.0f, 50.0f, kFrame, false, 1.0f, 1},
        {"capped at a byte", 0.0f, 1000.0f, kFrame, false, 1.0f, 255},
        {"structure 0: unbounded, capped", 0.0f, 5.0f, kFrame, false, 0.0f, 255},
        {"0 / 0 has no value: 1", 1.0f, 5.0f, kFrame, false, 0.0f, 1},
        {"a power without a value: 1", 0.0f, nan, kFrame, false, 1.0f, 1},
        {"more than full resistance in structure 0", 2.0f, 5.0f, kFrame, false, 0.0f, 1},
    };
    for (const Case& c : cases) {
        // CellDamage is called directly, with no world involved.
        EXPECT_EQ(ToolDigging::CellDamage(c.resistance, c.power, c.dt, c.flora, c.modifier), c.damage) << c.what;
    }
}

TEST_F(ToolDiggingTest, FloraAndStructuresSoftenTheHitInTheWorld) {
    // A shovel on a fern deals a quarter, an axe all of it; a cell of the doubling structure half.
    Fill(kX, kY, kX, kY, kFern);
    // A radius of 0.5 reaches only the centre cell. A fern starts at 200, so the shovel's quarter
    // of 40 leaves 190.
    Dig(MakeTool(ToolType::Shovel, 40.0f, 0.5f));
    EXPECT_EQ(m_World.GetCell(kX, kY).health, 200 - 10);
    Dig(MakeTool(ToolType::Axe, 40.0f, 0.5f));
    EXPECT_EQ(m_World.GetCell(kX, kY).health, 200 - 10 - 40);

    Fill(kX, kY, kX, kY, kClay);
    // The structure is set on the chunk's cell after Fill. Clay starts at 250, and 40 halved to 20
    // leaves 230.
    m_World.Chunks().FindChunk(0, 0)->SetCellStructure(kX, kY, kDoubleStructure);
    Dig(MakeTool(ToolType::Generic, 40.0f, 0.5f));
    EXPECT_EQ(m_World.GetCell(kX, kY).health, 250 - 20);

    // Fully resistant armour in a structure that divides by zero: the cell still loses 1.
    Fill(kX, kY, kX, kY, kArmour);
    m_World.Chunks().FindChunk(0, 0)->SetCellStructure(kX, kY, kZeroStructure);
    Dig(MakeTool(ToolType::Shovel, 40.0f, 0.5f));
    // Armour starts at 90 and loses only the 1-point minimum.
    EXPECT_EQ(m_World.GetCell(kX, kY).health, 90 - 1);
}

TEST_F(ToolDiggingTest, CommonGroundDropsAtMostThreeAPassOtherMaterialsOneEach) {
    // Twenty cells in a row inside a disc of radius 10, all destroyed by one hit.
    for (const auto& [material, drops] : {std::pair<std::uint8_t, int>{kSand, 3}, {kCopper, 20}}) {
        m_Drops.Clear();
        // The area is cleared to air each round, so the copper pass finds no sand left from the
        // previous one.
        Fill(kX - 12, kY - 12, kX + 12, kY + 12, 0);
        Fill(kX - 9, kY, kX + 10, kY, material);
        Dig(MakeTool(ToolType::Generic, 255.0f, 10.0f));
        for (int x = kX - 9; x <= kX + 10; ++x) ASSERT_EQ(m_World.GetCell(x, kY).material, 0);
        EXPECT_EQ(CountDrops(material), drops) << int(material);
    }
}

TEST_F(ToolDiggingTest, WithoutParticlesOnlyTheDurabilityGoes) {
    Fill(kX, kY, kX, kY, kCopper);
    // With no particle system, the cell is still destroyed, but no drop and no particle appears.
    Dig(MakeTool(ToolType::Generic, 255.0f, 0.5f), kFrame, false);
    EXPECT_EQ(m_World.GetCell(kX, kY).material, 0);
    EXPECT_EQ(CountDrops(kCopper), 0);
    EXPECT_EQ(m_Particles.CountAlive(), 0);
}

TEST_F(ToolDiggingTest, TheDigSoundNamesTheFirstMaterialHit) {
    struct Case {
        std::uint8_t material;
        ToolType tool;
        const char* sound;
    };
    const Case cases[] = {
        {kStone, ToolType::Pickaxe, "dig_stone"}, {kWood, ToolType::Axe, "dig_wood"},
        {kGrass, ToolType::Shovel, "dig_grass"},  {kSand, ToolType::Shovel, "dig_sand"},
        {kCopper, ToolType::Shovel, "dig_dirt"},
    };
    for (const Case& c : cases) {
        Fill(kX - 3, kY - 3, kX + 3, kY + 3, c.material);
        m_Sounds.clear();
        // A radius of 3 hits dozens of cells of one material, yet exactly one sound is expected.
        Dig(MakeTool(c.tool, 1.0f, 3.0f));
        EXPECT_EQ(m_Sounds, std::vector<std::string>{c.sound}) << int(c.material);
    }
    Fill(kX - 3, kY - 3, kX + 3, kY + 3, 0);
    m_Sounds.clear();
    Dig(MakeTool(ToolType::Shovel, 1.0f, 3.0f));
    EXPECT_TRUE(m_Sounds.empty()) << "digging only air is silent";
}

TEST_F(ToolDiggingTest, ADestroyedCellWakesTheFiveCellsAboveAndBeside) {
    Fill(kX - 2, kY - 2, kX + 2, kY + 2, kSand);
    WorldChunk* chunk = m_World.Chunks().FindChunk(0, 0);
    for (int y = kY - 2; y <= kY + 2; ++y) {
        // Every cell gets stamp 7. A woken cell is one whose stamp went back to 0.
        for (int x = kX - 2; x <= kX + 2; ++x) chunk->SetCellStamp(x, y, 7);
    }
    Dig(MakeTool(ToolType::Generic, 255.0f, 0.5f));
    ASSERT_EQ(m_World.GetCell(kX, kY).material, 0);
    for (int y = kY - 2; y <= kY + 2; ++y) {
        for (int x = kX - 2; x <= kX + 2; ++x) {
            if (x == kX && y == kY) continue;
            const int dx = x - kX, dy = y - kY;
            // Only the three cells in the row at dy = −1 and the two at dx = ±1 are woken. Cells
            // below and two away keep stamp 7.
            const bool woken = (dy == -1 && dx >= -1 && dx <= 1) || (dy == 0 && (dx == -1 || dx == 1));
            EXPECT_EQ(m_World.GetCell(x, y).stamp, woken ? 0 : 7) << dx << "," << dy;
        }
    }
}

TEST_F(ToolDiggingTest, StoneGivesFlintAboutSevenTimesInAHundred) {
    // A fixed seed makes the 10000 draws the same on every run.
    ToolDigging::SetRandomState(20261213u);
    const ToolDef pickaxe = MakeTool(ToolType::Pickaxe, 255.0f, 0.5f);
    int flint = 0;
    for (int i = 0; i < 10000; ++i) {
        m_Drops.Clear();
        // Stone is placed again each round. The power-255 pickaxe always destroys it, always for
        // one stone drop, so only flint varies.
        m_World.SetCell(kX, kY, kStone);
        Dig(pickaxe);
        ASSERT_EQ(CountDrops(kStone), 1);
        flint += CountDrops(kFlint);
    }
    // The expected count is 7 % of 10000, or 700. The standard deviation is √(10000 × 0.07 × 0.93)
    // ≈ 25.5, so ±100 is about four of them.
    EXPECT_NEAR(flint, 700, 100);  // four standard deviations of the binomial
}

// A radius or a point from damaged data digs nothing, or no more than a bounded disc, and returns.
TEST_F(ToolDiggingTest, UnusableRadiiAndPointsAreBounded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Fill(kX - 3, kY - 3, kX + 3, kY + 3, kCopper);
    // NaN, negative and −∞ radii must leave the centre cell at its full 10.
    for (const float radius : {nan, -1.0f, -inf}) {
        Dig(MakeTool(ToolType::Generic, 1.0f, radius));
        EXPECT_EQ(m_World.GetCell(kX, kY).health, 10) << radius;
    }
    Dig(MakeTool(ToolType::Generic, 1.0f, inf));  // capped: the block is dug, and the call ends
    EXPECT_EQ(m_World.GetCell(kX, kY).health, 9);
    // NaN, ∞ and 3e9 (beyond the int range) are used both as points and as negated x, and none of
    // them may reach the centre cell, which stays at 9.
    for (const float offWorld : {nan, inf, 3.0e9f}) {
        DigWithTool(m_World, offWorld, offWorld, MakeTool(ToolType::Generic, 1.0f, 2.0f), kFrame, &m_Particles, &m_Drops, &m_Sfx);
        DigWithTool(m_World, -offWorld, kY, MakeTool(ToolType::Generic, 1.0f, 2.0f), kFrame, &m_Particles, &m_Drops, &m_Sfx);
    }
    EXPECT_EQ(m_World.GetCell(kX, kY).health, 9);
}

// Sprite pixels meet the same resistance as cells: the tool's kind picks it, its power carries over.
TEST(ToolDiggingSpriteTest, AToolDigsSpritePixelsWithItsOwnKindAndPower) {
    struct Case {
        ToolType type;
        SpriteToolKind kind;
    };
    // Only the shovel, pickaxe and axe map to a sprite kind of their own. Every other type becomes
    // Other.
    const Case cases[] = {
        {ToolType::Shovel, SpriteToolKind::Shovel},   {ToolType::Pickaxe, SpriteToolKind::Pickaxe},
        {ToolType::Axe, SpriteToolKind::Axe},         {ToolType::Bow, SpriteToolKind::Other},
        {ToolType::Generic, SpriteToolKind::Other},   {ToolType::Flamethrower, SpriteToolKind::Other},
    };
    for (const Case& c : cases) {
        ToolDef tool;
        tool.type = c.type;
        tool.base_power = 2.5f;
        const SpriteDigTool sprite = ToolDigging::SpriteTool(tool);
        EXPECT_EQ(sprite.kind, c.kind) << static_cast<int>(c.type);
        // The base power is passed on unchanged.
        EXPECT_FLOAT_EQ(sprite.basePower, 2.5f);
    }
}
