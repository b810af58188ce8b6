// CaveWorldGenerator lair dressings: the shape rules of each lair and their materials in the
// generated chunks.
#include "tests/worldgen/GeneratedCells.h"
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh default-settings generator from SetUp, so a test that moves or removes a
// lair by writing its m_ fields changes only its own world.
class CaveWorldGeneratorLairsTest : public ::testing::Test {
protected:
    // The shipped tables are loaded before the generator is built, and SetUp runs again before
    // every test, so a test that reloads other tables does not carry them into the next one.
    void SetUp() override {
        LoadShippedTables();
        m_Generator = std::make_unique<CaveWorldGenerator>(WorldGenSettings{});
    }
    // Returns a reference to the fixture's generator, so writes through it change the world that
    // the rest of the same test reads.
    CaveWorldGenerator& G() { return *m_Generator; }

    std::unique_ptr<CaveWorldGenerator> m_Generator;
};

// One lair: where the fill applies its rule, the rule, what its codes become, and the box of world
// cells to look at.
struct LairCase {
    const char* name;
    // The zone test for the lair; a cell where it is false is skipped before its code is asked
    // for.
    std::function<bool(const CaveWorldGenerator&, int, int)> applies;
    // Returns 0 where the lair leaves the cell alone; any other value is 1-based and picks an
    // entry of materials.
    std::function<int(const CaveWorldGenerator&, int, int)> code;
    std::vector<const char*> materials;  // code 1, 2, ...
    // Both corners are inclusive: the scan runs from x0 to x1 and from y0 to y1.
    int x0, y0, x1, y1;
};

} // namespace

// Each cell that the lair's zone takes and whose code is non-zero must read as that code's
// material in the generated chunks, or as a mark that a later pass may leave. Each non-air
// material must also stand in at least one cell, and each code must be used at least once.
TEST_F(CaveWorldGeneratorLairsTest, EveryLairCellCarriesTheMaterialOfItsCode) {
    CaveWorldGenerator& g = G();
    // Kept in a local because both the min and the max of the Spore Mother's box bounds need it.
    const int spore = g.m_SporeMotherX;
    // All three lairs must be placed with default settings, or their boxes would be laid around
    // the kLairNone sentinel.
    ASSERT_NE(spore, kLairNone);
    ASSERT_NE(g.m_FrostColossusX, kLairNone);
    ASSERT_NE(g.m_DeepSharkX, kLairNone);
    // Turns a rule that takes (x, y, surface) into the two-argument form by passing the column's
    // own SurfaceHeight(x). The Frost Colossus and Deep Shark rules are then judged against the
    // surface the chunk really has.
    const auto surfaceCode = [](int (CaveWorldGenerator::*rule)(int, int, int) const) {
        return [rule](const CaveWorldGenerator& gen, int x, int y) { return (gen.*rule)(x, y, gen.SurfaceHeight(x)); };
    };
    // The boxes reach past each lair's edge, for example 310 columns to each side of the Slime
    // King and 120 rows above and below it. The Spore Mother's box runs from 60 rows above the
    // shaft top to 110 rows below the mother, and 290 columns past whichever of the shaft and the
    // mother lies further out.
    const std::vector<LairCase> lairs = {
        {"Slime King", [](const CaveWorldGenerator& gen, int x, int y) { return gen.InSlimeKingBox(x, y); },
         [](const CaveWorldGenerator& gen, int x, int y) { return gen.SlimeKingCavernCell(x, y); },
         {"air", "swamp_water", "slime_jelly", "obsidian"},
         g.m_SlimeKingX - 310, g.m_SlimeKingY - 120, g.m_SlimeKingX + 310, g.m_SlimeKingY + 120},
        {"Frost Colossus", [](const CaveWorldGenerator& gen, int x, int) { return gen.NearFrostColossus(x); },
         surfaceCode(&CaveWorldGenerator::FrostColossusArenaCell),
         {"frozen_dirt", "ice", "snow", "crystal", "obsidian"},
         g.m_FrostColossusX - 300, g.m_FrostColossusY - 150, g.m_FrostColossusX + 300, g.m_FrostColossusY + 20},
        {"Deep Shark", [](const CaveWorldGenerator& gen, int x, int) { return gen.NearDeepShark(x); },
         surfaceCode(&CaveWorldGenerator::DeepSharkReefCell), {"stone", "crystal", "coral", "sea_sand"},
         g.m_DeepSharkX - 200, g.m_DeepSharkY - 170, g.m_DeepSharkX + 200, g.m_DeepSharkY + 45},
        {"Spore Mother", [](const CaveWorldGenerator& gen, int x, int y) { return gen.InSporeMotherZone(x, y); },
         [](const CaveWorldGenerator& gen, int x, int y) { return gen.SporeMotherCavernCell(x, y); },
         {"air", "mycelium", "obsidian", "hard_stone", "mushroom_cap", "mushroom_cap", "spore_block", "gleam_moss",
          "lantern_vine", "lantern_bulb", "crystal"},
         std::min(spore, g.m_SporeShaftX) - 290, g.m_SporeShaftTopY - 60, std::max(spore, g.m_SporeShaftX) + 290,
         g.m_SporeMotherY + 110},
        {"Eye of the Void", [](const CaveWorldGenerator& gen, int x, int y) { return gen.IsInVoidEyeZone(x, y); },
         [](const CaveWorldGenerator& gen, int x, int y) { return gen.VoidEyeIslandCell(x, y); },
         {"meteorite_ore", "cosmic_crystal", "star_fragment"},
         g.m_VoidEyeX - 262, g.m_VoidEyeY + 5, g.m_VoidEyeX + 262, g.m_VoidEyeY + 225},
    };
    // Rock may since have become ore (or tundra ice), and any cell a plant, a cave growth, dressed
    // rock or a hollow: the marks of later passes, not of the lair.
    const std::set<std::uint8_t> rockLater = {MaterialId("coal"), MaterialId("copper_ore"), MaterialId("iron_ore"),
                                              MaterialId("ice")};
    // Built once and read by every lair below, so all five lairs are checked against the same
    // generated cells.
    GeneratedCells cells(g);
    for (const LairCase& lair : lairs) {
        // Sized one past the table so that a code can index it directly; slot 0 is never counted,
        // because code 0 is skipped.
        std::vector<int> codes(lair.materials.size() + 1, 0);
        std::vector<int> standing(lair.materials.size() + 1, 0);  // cells that hold their code's own material
        for (int y = lair.y0; y <= lair.y1; ++y) {
            for (int x = lair.x0; x <= lair.x1; ++x) {
                if (!lair.applies(g, x, y)) continue;
                const int code = lair.code(g, x, y);
                if (code == 0) continue;
                // A code larger than the table would index past materials in the lookup below.
                ASSERT_LE(code, static_cast<int>(lair.materials.size())) << lair.name;
                ++codes[static_cast<std::size_t>(code)];
                // Code k names materials[k - 1]: for the Slime King, code 4 is obsidian and code 2
                // is swamp_water.
                const std::uint8_t expected = MaterialId(lair.materials[static_cast<std::size_t>(code - 1)]);
                const std::uint8_t actual = cells.At(x, y).material;
                // Only cells expected to be stone or hard_stone may have turned into ore or ice. A
                // Deep Shark code 1 cell that reads iron_ore passes, but a code 3 coral cell that
                // reads iron_ore fails.
                const bool rock = expected == MaterialId("stone") || expected == MaterialId("hard_stone");
                // The late-pass materials are accepted whatever the cell was expected to hold.
                const bool later = (rock && rockLater.count(actual) != 0) || LatePassMaterials().count(actual) != 0;
                ASSERT_TRUE(actual == expected || later)
                    << lair.name << " code " << code << " at " << x << "," << y << ": " << int(actual);
                // Only exact matches count here, so a cell that passed as a later pass's mark does
                // not count as standing.
                standing[static_cast<std::size_t>(code)] += actual == expected ? 1 : 0;
            }
        }
        // Air and water pass above as the marks of later passes, so a lair that was never dressed
        // would pass too: each of its own materials must show in some cell where the lair stands.
        for (std::size_t code = 1; code < standing.size(); ++code) {
            // Air passes as a later pass's mark, so an air cell standing would not show that the
            // lair was dressed; air codes are left out of this check.
            if (MaterialId(lair.materials[code - 1]) == MaterialId("air")) continue;
            EXPECT_GT(standing[code], 0) << lair.name << " has no cell of " << lair.materials[code - 1] << " (code "
                                         << code << ")";
        }
        // Each code must come out of the rule somewhere in the zone, even when its material was
        // later covered in every cell.
        for (std::size_t code = 1; code < codes.size(); ++code) {
            // The Spore Mother's code 6 (the stalks' cap) is the same material as its code 5.
            EXPECT_GT(codes[code], 0) << lair.name << " never uses code " << code;
        }
    }
}

// Probes fixed offsets from the Slime King's centre; codes follow the table above: 1 air, 2
// swamp_water, 3 slime_jelly, 4 obsidian.
TEST_F(CaveWorldGeneratorLairsTest, SlimeKingCavernIsOpenBetweenPillarsPoolsAndCrusts) {
    CaveWorldGenerator& g = G();
    const int k = g.m_SlimeKingX;
    int top = 0;
    int bottom = 0;
    EXPECT_EQ(g.SlimeKingCavernCell(k, g.m_SlimeKingY), 1);
    // The span reports whether the column holds the cavern, and fills in its top and bottom rows.
    ASSERT_TRUE(g.SlimeKingCavernSpan(k - 150, top, bottom));
    // The pillar at k - 150 fills 57 rows, from bottom - 1 up to bottom - 57, and bottom - 58 is
    // open again.
    EXPECT_EQ(g.SlimeKingCavernCell(k - 150, bottom - 1), 4) << "a pillar";
    EXPECT_EQ(g.SlimeKingCavernCell(k - 150, bottom - 57), 4);
    EXPECT_EQ(g.SlimeKingCavernCell(k - 150, bottom - 58), 1) << "above the pillar's top";
    ASSERT_TRUE(g.SlimeKingCavernSpan(k + 50, top, bottom));
    // The pool is six rows deep: bottom - 6 still holds it, and bottom - 7 is open.
    EXPECT_EQ(g.SlimeKingCavernCell(k + 50, bottom - 6), 2) << "a slime pool on the floor";
    EXPECT_EQ(g.SlimeKingCavernCell(k + 50, bottom - 7), 1);
    EXPECT_EQ(g.SlimeKingCavernCell(k + 50, top - 4), 0);
    // The Slime King's box in the first test reaches 310 columns out, but the cavern stops before
    // 301.
    EXPECT_EQ(g.SlimeKingCavernCell(k + 301, g.m_SlimeKingY), 0);
    // Crusts come in runs of seven columns, the same over each run.
    int crusted = 0;
    for (int x = k - 280; x < k + 280; ++x) {
        // Integer division groups the columns: with x = 13, x + 1 = 14 gives 13 / 7 = 1 and 14 / 7
        // = 2, so that pair straddles two runs and is skipped. Division truncates toward zero, so
        // under this grouping the run that holds zero spans -6 .. 6.
        const bool sameRun = (x + 1) / 7 == x / 7;
        // These calls only test that both columns have a span; their top and bottom outputs are
        // overwritten, so each column is read again into its own variables.
        if (!sameRun || !g.SlimeKingCavernSpan(x, top, bottom) || !g.SlimeKingCavernSpan(x + 1, top, bottom)) continue;
        int ownTop = 0, ownBottom = 0, nextTop = 0, nextBottom = 0;
        g.SlimeKingCavernSpan(x, ownTop, ownBottom);
        g.SlimeKingCavernSpan(x + 1, nextTop, nextBottom);
        // A crust is code 3 on the row just below the span's bottom.
        const bool own = g.SlimeKingCavernCell(x, ownBottom + 1) == 3;
        const bool next = g.SlimeKingCavernCell(x + 1, nextBottom + 1) == 3;
        // Pairs where either column has a pillar on its bottom row are not compared.
        const bool pillar = g.SlimeKingCavernCell(x, ownBottom) == 4 || g.SlimeKingCavernCell(x + 1, nextBottom) == 4;
        if (!pillar) {
            EXPECT_EQ(own, next) << x;
        }
        crusted += own ? 1 : 0;
    }
    // Over the 560 columns scanned, more than 50 must be crusted.
    EXPECT_GT(crusted, 50);
}

// Arena codes: 1 frozen_dirt, 2 ice, 3 snow, 4 crystal, 5 obsidian.
TEST_F(CaveWorldGeneratorLairsTest, FrostArenaLaysFrozenGroundOnItsSurfaceRowAndAPadUnderTheBoss) {
    CaveWorldGenerator& g = G();
    const int f = g.m_FrostColossusX;
    for (int dx = -299; dx < 300; ++dx) {
        const int x = f + dx;
        const int s = g.SurfaceHeight(x);
        const int top = g.FrostColossusArenaCell(x, s, s);
        // Within 15 columns of the boss, 31 columns in all, the pad is obsidian, three rows deep,
        // from s to s + 2.
        if (std::abs(dx) <= 15) {
            for (int depth = 0; depth <= 2; ++depth) EXPECT_EQ(g.FrostColossusArenaCell(x, s + depth, s), 5) << dx;
        } else if (std::abs(dx) < 200) {
            EXPECT_TRUE(top == 1 || top == 2) << dx << ": the surface row is frozen ground or ice";
        } else {
            // From 200 columns out to the arena's edge, the surface row is frozen ground or
            // crystal.
            EXPECT_TRUE(top == 1 || top == 4) << dx;
        }
        // The rule never reaches the row above the surface, nor the row 13 below it.
        EXPECT_EQ(g.FrostColossusArenaCell(x, s - 1, s), 0);
        EXPECT_EQ(g.FrostColossusArenaCell(x, s + 13, s), 0);
    }
    EXPECT_EQ(g.FrostColossusArenaCell(f + 300, 0, 0), 0);
}

// Reef codes: 1 stone, 2 crystal, 3 coral, 4 sea_sand.
TEST_F(CaveWorldGeneratorLairsTest, DeepSharkReefHasACrystalBedSandRingsAndCoralAboveTheFloor) {
    CaveWorldGenerator& g = G();
    const int d = g.m_DeepSharkX;
    const int s = g.SurfaceHeight(d);
    // Under the lair's centre, the crystal bed fills four rows, from s to s + 3.
    for (int c = 0; c <= 3; ++c) EXPECT_EQ(g.DeepSharkReefCell(d, s + c, s), 2);
    EXPECT_EQ(g.DeepSharkReefCell(d + 100, s, s), 4);
    EXPECT_EQ(g.DeepSharkReefCell(d - 140, s + 1, s), 4);
    // Nothing is dressed 11 rows above the surface, 41 rows below it, or 200 columns out.
    EXPECT_EQ(g.DeepSharkReefCell(d, s - 11, s), 0);
    EXPECT_EQ(g.DeepSharkReefCell(d, s + 41, s), 0);
    EXPECT_EQ(g.DeepSharkReefCell(d + 200, s, s), 0);
    int coral = 0;
    for (int x = d - 199; x < d + 200; ++x) {
        // Above the floor (rows s - 10 .. s - 1, over 399 columns), only coral may appear, and
        // more than 20 cells of it must.
        for (int c = -10; c < 0; ++c) {
            const int code = g.DeepSharkReefCell(x, s + c, s);
            EXPECT_TRUE(code == 0 || code == 3);
            coral += code == 3 ? 1 : 0;
        }
    }
    EXPECT_GT(coral, 20);
}

// Codes follow the Spore Mother's table: 1 air, 2 mycelium, 3 obsidian, 5 and 6 mushroom_cap, 8
// gleam_moss.
TEST_F(CaveWorldGeneratorLairsTest, SporeMotherShaftOpensTheGroundDownToItsCavern) {
    CaveWorldGenerator& g = G();
    const int shaft = g.m_SporeShaftX;
    const int top = g.m_SporeShaftTopY;
    for (int y = top; y <= g.m_SporeMotherY - 40; ++y) {
        // From the shaft top down to 40 rows above the mother, the shaft is 13 columns of open air
        // (-6 .. 6).
        for (int s = -6; s <= 6; ++s) ASSERT_EQ(g.SporeMotherCavernCell(shaft + s, y), 1) << s << "," << y;
        // The two columns on each side of the opening are wall, and the third column on the right
        // is untouched.
        for (const int s : {7, 8, -7, -8}) {
            const int wall = g.SporeMotherCavernCell(shaft + s, y);
            ASSERT_TRUE(wall == 2 || wall == 8) << "mycelium walls banded with moss";
        }
        ASSERT_EQ(g.SporeMotherCavernCell(shaft + 9, y), 0);
    }
    // The stalk stands 11 columns right of the shaft and fills rows top - 1 .. top - 46. The cap
    // is probed at top - 48, and top - 47 is not checked.
    for (int h = 1; h <= 46; ++h) EXPECT_EQ(g.SporeMotherCavernCell(shaft + 11, top - h), 5) << "a stalk, 46 rows";
    EXPECT_EQ(g.SporeMotherCavernCell(shaft + 11, top - 48), 6) << "its cap";
    // Sixty rows above the shaft top is the top edge of the first test's box, and the lair leaves
    // it alone.
    EXPECT_EQ(g.SporeMotherCavernCell(shaft, top - 60), 0);
    // The arena's flat floor of obsidian.
    int cavernTop = 0;
    int cavernBottom = 0;
    ASSERT_TRUE(g.SporeMotherCavernSpan(g.m_SporeMotherX, cavernTop, cavernBottom));
    // Five samples (dx = -94, -47, 0, 47, 94), four rows below the cavern's bottom row, must all
    // be the obsidian floor.
    for (int dx = -94; dx <= 94; dx += 47) {
        EXPECT_EQ(g.SporeMotherCavernCell(g.m_SporeMotherX + dx, cavernBottom + 4), 3);
    }
    EXPECT_EQ(g.SporeMotherCavernCell(g.m_SporeMotherX, cavernBottom - 30), 1) << "open above the floor";
}

// Island codes: 1 meteorite_ore, 2 cosmic_crystal, 3 star_fragment.
TEST_F(CaveWorldGeneratorLairsTest, VoidEyeIslandFloatsWithSpikesAndPods) {
    CaveWorldGenerator& g = G();
    const int ex = g.m_VoidEyeX;
    const int ey = g.m_VoidEyeY + 130;  // the island's top row
    // Ten rows under the top row is solid island, both at the axis and 100 columns out.
    EXPECT_NE(g.VoidEyeIslandCell(ex, ey + 10), 0);
    EXPECT_NE(g.VoidEyeIslandCell(ex + 100, ey + 10), 0);
    // The middle spike rises 43 rows above the top row and is tipped with star_fragment; the row
    // above the tip is empty.
    EXPECT_EQ(g.VoidEyeIslandCell(ex, ey - 43), 3) << "the tip of the middle spike";
    EXPECT_EQ(g.VoidEyeIslandCell(ex, ey - 10), 1);
    EXPECT_EQ(g.VoidEyeIslandCell(ex, ey - 44), 0);
    // Forty columns off the axis, the row just above the top is empty, so the spike does not reach
    // that far sideways.
    EXPECT_EQ(g.VoidEyeIslandCell(ex + 40, ey - 1), 0);
    // A pod hangs 160 columns to each side, 62 rows above the top row.
    EXPECT_NE(g.VoidEyeIslandCell(ex + 160, ey - 62), 0) << "a pod";
    EXPECT_NE(g.VoidEyeIslandCell(ex - 160, ey - 62), 0);
    // The island stops before 261 columns out and is less than 91 rows deep.
    EXPECT_EQ(g.VoidEyeIslandCell(ex + 261, ey + 10), 0);
    EXPECT_EQ(g.VoidEyeIslandCell(ex, ey + 91), 0);
    // The zone takes (ex + 799, ey + 599) but not ex + 800, and nothing 600 rows above the island
    // top.
    EXPECT_TRUE(g.IsInVoidEyeZone(ex + 799, ey + 599));
    EXPECT_FALSE(g.IsInVoidEyeZone(ex + 800, ey));
    EXPECT_FALSE(g.IsInVoidEyeZone(ex, ey - 600));
}

TEST_F(CaveWorldGeneratorLairsTest, LairsThatDoNotExistLeaveEveryCellAlone) {
    CaveWorldGenerator& g = G();
    const int frost = g.m_FrostColossusX;
    const int shark = g.m_DeepSharkX;
    // The old positions are kept in frost and shark so that the rules can be probed where the
    // lairs stood.
    g.m_FrostColossusX = kLairNone;
    g.m_DeepSharkX = kLairNone;
    // The constructor leaves the Sand Leviathan unplaced, so it is probed around column 0.
    ASSERT_EQ(g.m_SandLeviathanX, kLairNone);
    // Seed 1234 gives a world without a Spore Mother; the next line checks this.
    const CaveWorldGenerator withoutSporeMother(WorldGenSettings{1234});
    ASSERT_EQ(withoutSporeMother.m_SporeMotherX, kLairNone);
    // Samples every third cell, 320 columns to each side and 60 rows up and down.
    for (int dx = -320; dx <= 320; dx += 3) {
        for (int dy = -60; dy <= 60; dy += 3) {
            ASSERT_EQ(g.FrostColossusArenaCell(frost + dx, g.m_FrostColossusY + dy, g.m_FrostColossusY), 0);
            ASSERT_EQ(g.DeepSharkReefCell(shark + dx, g.m_DeepSharkY + dy, g.m_DeepSharkY), 0);
            ASSERT_EQ(g.SandLeviathanRibCell(dx, dy, 0), 0);
            // Also probes from kLairNone itself upward, so that a column equal to the sentinel is
            // not taken for a lair.
            ASSERT_EQ(g.SandLeviathanRibCell(kLairNone + dx + 320, dy, 0), 0);
            ASSERT_EQ(withoutSporeMother.SporeMotherCavernCell(dx, dy), 0);
            ASSERT_FALSE(withoutSporeMother.InSporeMotherZone(dx, dy));
        }
    }
    // The Near tests also report nothing at the old positions.
    EXPECT_FALSE(g.NearFrostColossus(frost));
    EXPECT_FALSE(g.NearDeepShark(shark));
    EXPECT_FALSE(g.NearSandLeviathan(0));
}

// The constructor never places the Sand Leviathan; a lair set by hand is dressed all the same.
TEST_F(CaveWorldGeneratorLairsTest, SandLeviathanRibsArchOutOfItsDunes) {
    CaveWorldGenerator& g = G();
    // Placed by hand on the fixture's generator. Rib codes: 1 sand, 2 rib.
    g.m_SandLeviathanX = 9000;
    g.m_SandLeviathanY = 10;
    const int s = g.SurfaceHeight(9000);
    // Sand lies 20 rows under the surface; nothing is dressed 71 rows down or 320 columns out.
    EXPECT_EQ(g.SandLeviathanRibCell(9000, s + 20, s), 1) << "sand under the dunes";
    EXPECT_EQ(g.SandLeviathanRibCell(9000, s + 71, s), 0);
    EXPECT_EQ(g.SandLeviathanRibCell(9000 + 320, s + 20, s), 0);
    int ribs = 0;
    // Scans 639 columns and 70 rows above the surface: only ribs may appear there, and more than
    // 100 cells of them.
    for (int dx = -319; dx < 320; ++dx) {
        for (int c = -70; c < 0; ++c) {
            const int code = g.SandLeviathanRibCell(9000 + dx, s + c, s);
            EXPECT_TRUE(code == 0 || code == 2);
            ribs += code == 2 ? 1 : 0;
        }
    }
    EXPECT_GT(ribs, 100);
    // Eighty columns right of the lair, 46 rows above the surface, is the top of an arch.
    EXPECT_EQ(g.SandLeviathanRibCell(9080, s - 8 - 38, s), 2) << "the top of an arch";
}
