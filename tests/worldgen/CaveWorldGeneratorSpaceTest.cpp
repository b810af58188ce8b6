// CaveWorldGenerator space bodies: the radar query and the bodies built into sky chunks.
#include "tests/support/TempDir.h"
#include "tests/worldgen/GeneratedCells.h"
#include "world/MaterialDatabase.h"
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

// As in the lair tests, each test gets a fresh default-settings generator after the shipped tables
// are loaded.
class CaveWorldGeneratorSpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadShippedTables();
        m_Generator = std::make_unique<CaveWorldGenerator>(WorldGenSettings{});
    }
    CaveWorldGenerator& G() { return *m_Generator; }

    // Every body within 40 000 cells of the point above the spawn.
    std::vector<SpaceBody> NearbyBodies() const {
        std::vector<SpaceBody> bodies;
        // The query point is (0, -10000) and the range is 40000; the query adds what it finds to
        // bodies.
        m_Generator->QuerySpaceBodies(0.0f, -10000.0f, 40000.0f, bodies);
        return bodies;
    }

    std::unique_ptr<CaveWorldGenerator> m_Generator;
};

// Compares every field with exact float equality, so a body counts only if the query returns the
// same values.
bool SameBody(const SpaceBody& a, const SpaceBody& b) {
    return a.kind == b.kind && a.tier == b.tier && a.x == b.x && a.y == b.y && a.radius == b.radius;
}

} // namespace

TEST_F(CaveWorldGeneratorSpaceTest, QueryListsAsteroidsThenPlasmaBodiesAndAppends) {
    // A body with kind 7 and tier 9 is put in first, to show that the query adds to its output and
    // keeps what was there.
    std::vector<SpaceBody> bodies = {{7, 9, 1.0f, 2.0f, 3.0f}};
    G().QuerySpaceBodies(0.0f, -10000.0f, 40000.0f, bodies);
    ASSERT_GT(bodies.size(), 5u);
    EXPECT_TRUE(SameBody(bodies[0], {7, 9, 1.0f, 2.0f, 3.0f})) << "the query does not clear its output";
    bool plasmaSeen = false;
    int asteroids = 0;
    // Starts at 1 to skip the body put in above.
    for (std::size_t i = 1; i < bodies.size(); ++i) {
        const SpaceBody& body = bodies[i];
        // A smaller y is higher, so body.y - surface below -1800 puts a plasma body's centre more
        // than 1800 rows above the ground.
        if (body.kind == 1) {
            plasmaSeen = true;
            EXPECT_EQ(body.tier, -1);
            EXPECT_GE(body.radius, 600.0f);
            EXPECT_LT(body.radius, 1000.0f);
            EXPECT_LT(body.y - static_cast<float>(G().SurfaceHeight(static_cast<int>(body.x))), -1800.0f);
        } else {
            // Once any plasma body has been seen, an asteroid after it fails the test.
            ASSERT_FALSE(plasmaSeen) << "asteroids come first";
            ++asteroids;
            EXPECT_GE(body.tier, 0);
            EXPECT_LE(body.tier, 3);
            EXPECT_GE(body.radius, 150.0f);
            EXPECT_LT(body.radius, 500.0f);
            EXPECT_GE(static_cast<float>(G().SurfaceHeight(static_cast<int>(body.x))) - body.y, 1800.0f);
        }
        // Each centre lies within the range of the query point.
        EXPECT_LE(std::hypot(body.x, body.y + 10000.0f), 40000.0f);
    }
    EXPECT_TRUE(plasmaSeen);
    EXPECT_GT(asteroids, 3);
}

// With range 0, each nearby body is found alone at its own centre, and one cell to the right
// nothing is found.
TEST_F(CaveWorldGeneratorSpaceTest, RangeZeroFindsOnlyABodyCentredExactlyThere) {
    for (const SpaceBody& body : NearbyBodies()) {
        std::vector<SpaceBody> exact;
        G().QuerySpaceBodies(body.x, body.y, 0.0f, exact);
        ASSERT_EQ(exact.size(), 1u);
        EXPECT_TRUE(SameBody(exact[0], body));
        std::vector<SpaceBody> beside;
        G().QuerySpaceBodies(body.x + 1.0f, body.y, 0.0f, beside);
        EXPECT_TRUE(beside.empty());
    }
}

TEST_F(CaveWorldGeneratorSpaceTest, NoBodyLiesInTheVoidEyeZone) {
    const std::vector<SpaceBody> before = NearbyBodies();
    for (const SpaceBody& body : before) {
        EXPECT_FALSE(G().IsInVoidEyeZone(static_cast<int>(body.x), static_cast<int>(body.y)));
    }
    // Move the island onto each kind of body in turn: the body is gone, nothing else changes.
    for (const std::uint8_t kind : {0, 1}) {
        const SpaceBody* moved = nullptr;
        for (const SpaceBody& body : before) {
            if (body.kind == kind) moved = &body;
        }
        ASSERT_NE(moved, nullptr);
        // A separate generator, so the fixture's own list in before stays valid.
        CaveWorldGenerator g(WorldGenSettings{});
        g.m_VoidEyeX = static_cast<int>(moved->x) + 500;
        // The island's top row is m_VoidEyeY + 130, here moved->y - 400. The body then lies 500
        // columns left of the eye and 400 rows under the island top, and the query must drop it.
        g.m_VoidEyeY = static_cast<int>(moved->y) - 130 - 400;
        std::vector<SpaceBody> after;
        g.QuerySpaceBodies(0.0f, -10000.0f, 40000.0f, after);
        for (const SpaceBody& body : after) {
            EXPECT_FALSE(SameBody(body, *moved));
            EXPECT_FALSE(g.IsInVoidEyeZone(static_cast<int>(body.x), static_cast<int>(body.y)));
        }
        EXPECT_LT(after.size(), before.size());
    }
}

TEST_F(CaveWorldGeneratorSpaceTest, ChunksBuildTheBodiesTheRadarLists) {
    GeneratedCells cells(G());
    const std::set<std::uint8_t> asteroidRock = {MaterialId("meteorite_ore"), MaterialId("cosmic_crystal"),
                                                 MaterialId("dark_matter"), MaterialId("star_fragment"),
                                                 MaterialId("void_shard"), MaterialId("alien_lava")};
    for (const SpaceBody& body : NearbyBodies()) {
        const int x = static_cast<int>(body.x);
        const int y = static_cast<int>(body.y);
        // For r = 800, the rim probe is 798 columns right of the core, the mantle probe is 680
        // rows up, and 801 rows up must be empty.
        if (body.kind == 1) {
            EXPECT_EQ(cells.At(x, y).material, MaterialId("plasma")) << "the core";
            const int r = static_cast<int>(body.radius);
            EXPECT_EQ(cells.At(x + r - 2, y).material, MaterialId("magma")) << "the rim";
            EXPECT_EQ(cells.At(x, y - static_cast<int>(static_cast<float>(r) * 0.85f)).material,
                      MaterialId("star_fragment"))
                << "the mantle";
            EXPECT_EQ(cells.At(x, y - r - 1).material, 0);
            continue;
        }
        // The slab, holes and all, is asteroid rock.
        int rock = 0;
        // Samples every third cell across the full radius to each side and 150 rows up and down.
        // Every sample must be empty or asteroid rock, and more than 300 samples must be rock.
        const int halfWidth = static_cast<int>(body.radius);
        for (int dy = -150; dy <= 150; dy += 3) {
            for (int dx = -halfWidth; dx <= halfWidth; dx += 3) {
                const std::uint8_t m = cells.At(x + dx, y + dy).material;
                ASSERT_TRUE(m == 0 || asteroidRock.count(m) != 0) << int(m);
                rock += m != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(rock, 300) << body.x << "," << body.y;
    }
}

TEST_F(CaveWorldGeneratorSpaceTest, RangesThatCannotWorkEndQuickly) {
    std::vector<SpaceBody> bodies;
    // A negative range and a NaN range both add nothing.
    G().QuerySpaceBodies(0.0f, 0.0f, -5.0f, bodies);
    G().QuerySpaceBodies(0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), bodies);
    EXPECT_TRUE(bodies.empty());
    // A place that is no place is near nothing.
    G().QuerySpaceBodies(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1e12f, bodies);
    EXPECT_TRUE(bodies.empty());
    // A query reaches as far as a query may and no further, even from the end of the int range.
    G().QuerySpaceBodies(3e9f, -3e9f, std::numeric_limits<float>::infinity(), bodies);
    G().QuerySpaceBodies(0.0f, -10000.0f, 1e12f, bodies);
    EXPECT_FALSE(bodies.empty());
    for (const SpaceBody& body : bodies) EXPECT_LT(std::fabs(body.x), 1.1e9f);
}

TEST_F(CaveWorldGeneratorSpaceTest, WithoutPlasmaInTheTableTheRadarStillListsPlasmaBodies) {
    // Copies the shipped table with every entry named plasma left out, writes the copy to a
    // temporary directory and loads it in place of the shipped one.
    auto table = nlohmann::json::parse(ReadTextFile(std::string(ORVANE_SOURCE_DIR) + "/data/materials.json"));
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& entry : table) {
        if (entry.value("name", "") != "plasma") kept.push_back(entry);
    }
    TempDir dir("orvane-materials");
    WriteTextFile(dir.Path() / "materials.json", kept.dump());
    ASSERT_TRUE(MaterialDatabase::Load(dir.File("materials.json")));

    int plasmaBodies = 0;
    // Built after the reduced table is loaded. The next test's SetUp loads the shipped tables
    // again.
    GeneratedCells cells(G());
    for (const SpaceBody& body : NearbyBodies()) {
        if (body.kind != 1) continue;
        ++plasmaBodies;
        // The radar still lists the body, but its core cell reads as material 0.
        EXPECT_EQ(cells.At(static_cast<int>(body.x), static_cast<int>(body.y)).material, 0);
    }
    EXPECT_GT(plasmaBodies, 0);
}
