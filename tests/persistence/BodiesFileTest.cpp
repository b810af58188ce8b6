// The physics bodies file: bodies come back with their grid, place and speed; a broken file
// restores what came before the break, or nothing, and never reads past its end.
#include "persistence/SaveSystem.h"

#include "core/LogFormat.h"
#include "tests/persistence/SlotFileFixture.h"
#include "tests/persistence/SlotWriterFailures.h"
#include "tests/support/LogCapture.h"
#include "tests/world/RuleTables.h"
#include "world/PhysicsBodySystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <system_error>
#include <vector>

using namespace RuleTables;

namespace {

// File bytes laid out the way the format describes them, little-endian.
struct Bytes {
    // The bytes built so far. Each call appends to them and returns the builder so calls chain.
    std::string out;
    Bytes& U8(std::uint8_t value) {
        out.push_back(static_cast<char>(value));
        return *this;
    }
    // The low byte goes first, and U32 likewise writes its low half first, which gives
    // little-endian order.
    Bytes& U16(std::uint16_t value) { return U8(static_cast<std::uint8_t>(value)).U8(static_cast<std::uint8_t>(value >> 8)); }
    Bytes& U32(std::uint32_t value) { return U16(static_cast<std::uint16_t>(value)).U16(static_cast<std::uint16_t>(value >> 16)); }
    Bytes& F32(float value) {
        std::uint32_t bits = 0;
        // The float's bit pattern is copied into an integer and written like any U32.
        std::memcpy(&bits, &value, sizeof bits);
        return U32(bits);
    }
    // Every file starts with the magic word and then the number of bodies.
    Bytes& Header(std::uint32_t count) { return U32(0x31444250).U32(count); }
    // Width, height, x, y, vx and vy take 4 bytes each, which makes the 24-byte body header.
    Bytes& Body(int width, int height, float x = 10.0f, float y = 20.0f, float vx = 0.0f, float vy = 0.0f) {
        return U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(height)).F32(x).F32(y).F32(vx).F32(vy);
    }
    // A run is a material byte followed by a 16-bit count, 3 bytes in all.
    Bytes& Run(std::uint8_t value, std::uint16_t length) { return U8(value).U16(length); }
    // Material 255 with length 0 closes a body's runs. The last case below shows that 255 with a
    // nonzero length is read as an ordinary run.
    Bytes& End() { return Run(255, 0); }
};

class BodiesFileTest : public SlotFileFixture {
protected:
    void SetUp() override { Load(); }
    // A body of the running game, which every load must remove.
    void Stale() { ASSERT_GE(m_Bodies.SpawnBody(std::vector<std::uint8_t>(4, kStone), 2, 2, 0.0f, 0.0f, m_World.Get()), 0); }
    // The load goes into m_Bodies, the same system that Stale fills, so each test sees whether the
    // load removed the earlier bodies.
    bool LoadSlot() { return SaveSystem::LoadBodies(m_Bodies, m_World.Get(), kSlot); }

    TestWorld m_World{-1, 1, -1, 1};
    PhysicsBodySystem m_Bodies;
};

} // namespace

TEST_F(BodiesFileTest, BodiesComeBackWithGridPlaceAndSpeed) {
    std::vector<std::uint8_t> small(6, kStone);
    small[0] = kAir;  // one empty corner
    ASSERT_EQ(m_Bodies.SpawnBody(small, 3, 2, -12.5f, -40.25f, m_World.Get()), 0);
    ASSERT_EQ(m_Bodies.SpawnBody(std::vector<std::uint8_t>(64 * 64, kSlab), 64, 64, -100.75f, 5.5f, m_World.Get()), 1);
    m_Bodies.Bodies()[0].vx = 3.5f;
    m_Bodies.Bodies()[0].vy = -7.25f;
    m_Bodies.Bodies()[1].vx = -0.125f;
    m_Bodies.Bodies()[1].vy = 880.0f;
    m_Bodies.Bodies()[1].resting = true;  // not kept: a restored body starts awake
    {
        LogCapture log;
        ASSERT_TRUE(SaveSystem::SaveBodies(m_Bodies, kSlot));
        // kSlot gives "slot 2" in every log line checked here.
        EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: saved 2 physics bodies to slot 2."), 1);
    }

    // The small body is two runs; the big one the 24-byte header, one run of 4096 and the end pair.
    const std::string expected = Bytes()
                                     .Header(2)
                                     .Body(3, 2, -12.5f, -40.25f, 3.5f, -7.25f)
                                     .Run(kAir, 1)
                                     .Run(kStone, 5)
                                     .End()
                                     .Body(64, 64, -100.75f, 5.5f, -0.125f, 880.0f)
                                     .Run(kSlab, 4096)
                                     .End()
                                     .out;
    // The whole file is compared byte for byte, so any change to the layout fails here first.
    EXPECT_EQ(GetSlotFile("bodies.bin"), expected);

    PhysicsBodySystem restored;
    LogCapture log;
    ASSERT_TRUE(SaveSystem::LoadBodies(restored, m_World.Get(), kSlot));
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: loaded 2 physics bodies from slot 2."), 1);
    ASSERT_EQ(restored.Count(), 2);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const PhysicsBody& before = m_Bodies.Bodies()[i];
        const PhysicsBody& after = restored.Bodies()[i];
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
        EXPECT_EQ(after.cells, before.cells);
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
        EXPECT_EQ(after.vx, before.vx);
        EXPECT_EQ(after.vy, before.vy);
        EXPECT_EQ(after.mass, before.mass);  // derived again from the cells
        EXPECT_FALSE(after.resting);
    }
}

// 300 × 300 = 90000 cells does not fit one 16-bit run, so the writer must split it into 65535 and
// 24465.
TEST_F(BodiesFileTest, ARunNeverSpansMoreThan65535Cells) {
    // Larger than any restorable body, but the writer must still give every run a length it can hold.
    ASSERT_EQ(m_Bodies.SpawnBody(std::vector<std::uint8_t>(300 * 300, kStone), 300, 300, 1.0f, 2.0f, m_World.Get()), 0);
    ASSERT_TRUE(SaveSystem::SaveBodies(m_Bodies, kSlot));
    EXPECT_EQ(GetSlotFile("bodies.bin"),
              Bytes().Header(1).Body(300, 300, 1.0f, 2.0f).Run(kStone, 65535).Run(kStone, 90000 - 65535).End().out);
}

// One row of the broken-file table.
struct BodiesCase {
    const char* name;
    std::string bytes;
    bool loaded;          // what LoadBodies reports
    int restored;         // bodies in the system afterwards
    const char* error;    // the ERROR line expected, "" for none
    const char* warning;  // a WARN line expected, "" for none
};

TEST_F(BodiesFileTest, BrokenFilesRestoreWhatCameBeforeTheBreak) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One valid 1 × 1 body without a file header, appended after headers to see what survives the
    // break.
    const std::string one = Bytes().Body(1, 1).Run(kStone, 1).End().out;
    const char* const bad = "SaveSystem: bad/corrupt bodies.bin in slot 2";
    // A damaged magic word or count fails the load with an ERROR. Damage inside the bodies still
    // succeeds, and at most 1 body remains.
    const BodiesCase cases[] = {
        {"empty file", "", false, 0, bad, ""},
        {"wrong magic", Bytes().U32(0x31444251).U32(1).out + one, false, 0, bad, ""},
        {"magic cut short", Bytes().U16(0x4250).out, false, 0, bad, ""},
        {"no count", Bytes().U32(0x31444250).U16(1).out, false, 0, "SaveSystem: truncated bodies.bin in slot 2", ""},
        {"no bodies", Bytes().Header(0).out, true, 0, "", ""},
        {"ends between bodies", Bytes().Header(3).out + one, true, 1, "", ""},
        {"ends inside a header", Bytes().Header(2).out + one + Bytes().U32(1).out, true, 1, "", ""},
        {"runs of the second of three cut off", Bytes().Header(3).out + one + Bytes().Body(2, 2).Run(kStone, 2).U8(kStone).out,
         true, 1, "", "SaveSystem: bodies file truncated mid-body; loaded 1 of 3 bodies"},
        {"grid past 4096 cells", Bytes().Header(2).out + one + Bytes().Body(64, 64).Run(kStone, 4096).Run(kStone, 1).End().out,
         true, 1, "", "SaveSystem: bodies file corrupt (mask overrun), stopping load"},
        {"a count far beyond the bodies", Bytes().Header(0xFFFFFFFFu).out + one, true, 1, "", ""},
        {"nothing in the grid", Bytes().Header(2).Body(2, 1).Run(kAir, 2).End().out + one, true, 1, "", ""},
        {"too wide", Bytes().Header(2).Body(65, 1).Run(kStone, 65).End().out + one, true, 1, "", ""},
        {"negative height", Bytes().Header(2).Body(1, -1).Run(kStone, 1).End().out + one, true, 1, "", ""},
        {"grid smaller than its size", Bytes().Header(2).Body(2, 2).Run(kStone, 3).End().out + one, true, 1, "", ""},
        {"x not a number", Bytes().Header(2).Body(1, 1, nan).Run(kStone, 1).End().out + one, true, 1, "", ""},
        {"y infinite", Bytes().Header(2).Body(1, 1, 0.0f, inf).Run(kStone, 1).End().out + one, true, 1, "", ""},
        {"vx not a number", Bytes().Header(2).Body(1, 1, 0.0f, 0.0f, nan).Run(kStone, 1).End().out + one, true, 1, "", ""},
        {"vy infinite", Bytes().Header(2).Body(1, 1, 0.0f, 0.0f, 0.0f, -inf).Run(kStone, 1).End().out + one, true, 1, "", ""},
        {"255 with a length is an ordinary run", Bytes().Header(1).Body(1, 1).Run(255, 1).End().out, true, 1, "", ""},
    };
    for (const BodiesCase& c : cases) {
        SCOPED_TRACE(c.name);
        PutSlotFile("bodies.bin", c.bytes);
        // A stale body is added before each load, so the restored counts show the load removed it.
        Stale();
        LogCapture log;
        EXPECT_EQ(LoadSlot(), c.loaded);
        EXPECT_EQ(m_Bodies.Count(), c.restored);
        EXPECT_EQ(log.Count(LogLevel::ERROR), *c.error ? 1 : 0);
        // The one ERROR, when expected, must be exactly the given line.
        EXPECT_EQ(log.Count(LogLevel::ERROR, c.error), *c.error ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::WARN, c.warning), *c.warning ? 1 : 0);
        // The INFO line reports the number of bodies restored and appears only when the load
        // succeeded.
        EXPECT_EQ(log.Count(LogLevel::INFO, LogFormat("SaveSystem: loaded {} physics bodies from slot 2.", c.restored)),
                  c.loaded ? 1 : 0);
        for (const PhysicsBody& body : m_Bodies.Bodies()) {
            // Whatever a broken file yields, no surviving body may have a position or speed that
            // is NaN or infinite.
            EXPECT_TRUE(std::isfinite(body.x) && std::isfinite(body.y) && std::isfinite(body.vx) && std::isfinite(body.vy));
        }
    }
}

TEST_F(BodiesFileTest, ASlotWithoutTheFileRemovesEveryBody) {
    Stale();
    Stale();
    LogCapture log;
    // A missing file fails silently: no line is logged, yet both stale bodies are gone.
    EXPECT_FALSE(LoadSlot());
    EXPECT_EQ(m_Bodies.Count(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BodiesFileTest, AFailedWriteKeepsTheOldFile) {
    Stale();
    ExpectFailedWritesKeepTheOldFile(kSlot, "bodies.bin", [&] { return SaveSystem::SaveBodies(m_Bodies, kSlot); });
}

TEST_F(BodiesFileTest, EveryFileOfTheBrokenCorpusRestoresNothing) {
    const std::filesystem::path folder = std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/persistence/corpus/slots/bodies";
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code overloads report a missing folder through `error` instead of throwing, and
    // the assertion below prints that error.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        files.push_back(it->path());
    ASSERT_FALSE(error) << error.message();
    // Directory order is unspecified, so sorting keeps the order of the trace the same on every
    // run.
    std::sort(files.begin(), files.end());
    // Requiring at least 10 files stops an emptied folder from passing without testing anything.
    ASSERT_GE(files.size(), 10u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        PutSlotFile("bodies.bin", ReadBinaryFile(file));
        Stale();
        LogCapture log;
        const bool loaded = LoadSlot();
        EXPECT_EQ(m_Bodies.Count(), 0);
        // Either the file is refused outright or it is read and yields no body.
        if (loaded) {
            EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: loaded 0 physics bodies from slot 2."), 1);
        } else {
            EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
        }
    }
}

TEST_F(BodiesFileTest, FlippedAndCutFilesNeverLeaveABadBody) {
    // A valid file of three bodies, which each round damages in a different way.
    std::string good = Bytes().Header(3).out;
    good += Bytes().Body(3, 2, -5.0f, 7.0f, 1.0f, 2.0f).Run(kAir, 1).Run(kStone, 5).End().out;
    good += Bytes().Body(4, 4, 30.0f, -8.0f).Run(kSlab, 16).End().out;
    good += Bytes().Body(1, 2, 0.5f, 0.5f).Run(kStone, 2).End().out;
    // A fixed seed makes all 2000 rounds repeat exactly.
    std::mt19937 random(20261213u);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = good;
        if (round % 4 == 3) {
            // Every fourth round cuts the file to a random length below its full size. The other
            // rounds flip 1 to 4 random bits.
            bytes.resize(random() % bytes.size());
        } else {
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] ^= static_cast<char>(1u << (random() % 8));
        }
        PutSlotFile("bodies.bin", bytes);
        Stale();
        SCOPED_TRACE(round);
        if (!LoadSlot()) {
            ASSERT_EQ(m_Bodies.Count(), 0);  // the running game's body went first
        }
        // Damage can never produce more bodies than the three the file held.
        ASSERT_LE(m_Bodies.Count(), 3);
        for (const PhysicsBody& body : m_Bodies.Bodies()) {
            // Any body that is restored must have a grid of 1 to 64 on each side and exactly width
            // × height cells.
            ASSERT_TRUE(body.width >= 1 && body.width <= 64 && body.height >= 1 && body.height <= 64);
            ASSERT_EQ(body.cells.size(), static_cast<std::size_t>(body.width * body.height));
            ASSERT_TRUE(std::isfinite(body.x) && std::isfinite(body.y) && std::isfinite(body.vx) && std::isfinite(body.vy));
        }
    }
}
