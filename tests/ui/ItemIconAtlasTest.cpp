// ItemIconAtlas: icons from a fixture folder through a fake GL: which ids get one, which files are
// skipped, no second load, and nothing left after the release.
#include "tests/support/FakeGl.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestFiles.h"
#include "ui/ItemIconAtlas.h"

#include <gtest/gtest.h>

namespace {

class ItemIconAtlasTest : public ::testing::Test {
protected:
    void SetUp() override { FakeGl::Install(); }
    void TearDown() override {
        ItemIconAtlas::Shutdown();
        FakeGl::Uninstall();
    }

    std::string DataDir() const { return (m_Dir.Path() / "data").string(); }
    std::filesystem::path Icon(int id) const { return m_Dir.Path() / "data" / "icons" / (std::to_string(id) + ".png"); }

    TempDir m_Dir{"orvane-icons"};
};

} // namespace

TEST_F(ItemIconAtlasTest, LoadsEveryReadableIconAndSkipsTheRest) {
    UiTestFiles::WritePng(Icon(0), 16, 16);    // id 0 is an id like any other
    UiTestFiles::WritePng(Icon(5), 24, 8);     // any size
    UiTestFiles::WritePng(Icon(163), 16, 16);
    UiTestFiles::WritePng(Icon(255), 32, 32);
    UiTestFiles::WriteGarbage(Icon(7));                                 // unreadable
    UiTestFiles::WritePng(Icon(9), 64, 16);                             // wider than this driver allows
    UiTestFiles::WritePng(m_Dir.Path() / "data" / "icons" / "007.png", 16, 16);  // not a decimal id
    UiTestFiles::WritePng(m_Dir.Path() / "data" / "icons" / "256.png", 16, 16);  // beyond the ids
    FakeGl::State& gl = FakeGl::Get();
    gl.maxTextureSize = 32;

    EXPECT_EQ(ItemIconAtlas::GetTexture(5), 0u) << "lookups before the load yield nothing";
    LogCapture log;
    ItemIconAtlas::Initialize(DataDir());
    EXPECT_EQ(log.Messages(LogLevel::INFO), std::vector<std::string>{"[ItemIconAtlas] Loaded 4 item icons."});
    EXPECT_EQ(log.Count(LogLevel::WARN) + log.Count(LogLevel::ERROR), 0) << "a missing icon is not worth a line";

    for (const int id : {0, 5, 163, 255}) {
        SCOPED_TRACE(id);
        const FakeGl::Upload* upload = FakeGl::FindUpload(ItemIconAtlas::GetTexture(static_cast<std::uint8_t>(id)));
        ASSERT_NE(upload, nullptr);
        EXPECT_EQ(upload->minFilter, 0x2601);  // linear when shrunk into a slot
        EXPECT_EQ(upload->magFilter, 0x2600);  // nearest when enlarged
    }
    EXPECT_EQ(FakeGl::FindUpload(ItemIconAtlas::GetTexture(5))->width, 24);
    for (const int id : {1, 7, 9, 128}) EXPECT_EQ(ItemIconAtlas::GetTexture(static_cast<std::uint8_t>(id)), 0u) << id;
    // The oversized picture was refused before a texture name was made for it.
    EXPECT_EQ(gl.generated.size(), 4u);
    EXPECT_EQ(gl.uploads.size(), 4u);
}

TEST_F(ItemIconAtlasTest, LoadsOnceAndReleasesEverything) {
    UiTestFiles::WritePng(Icon(3), 16, 16);
    UiTestFiles::WritePng(Icon(200), 16, 16);
    ItemIconAtlas::Initialize(DataDir());
    const unsigned int first = ItemIconAtlas::GetTexture(3);
    ASSERT_NE(first, 0u);

    UiTestFiles::WritePng(Icon(4), 16, 16);
    LogCapture log;
    ItemIconAtlas::Initialize(DataDir());  // no second load
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ItemIconAtlas::GetTexture(3), first);
    EXPECT_EQ(ItemIconAtlas::GetTexture(4), 0u);
    EXPECT_EQ(FakeGl::Get().uploads.size(), 2u);

    ItemIconAtlas::Shutdown();
    for (int id = 0; id < 256; ++id) EXPECT_EQ(ItemIconAtlas::GetTexture(static_cast<std::uint8_t>(id)), 0u);
    EXPECT_EQ(FakeGl::Get().deleted, FakeGl::Get().generated);
    const int calls = FakeGl::Get().calls;
    ItemIconAtlas::Shutdown();  // a second release touches no GL
    EXPECT_EQ(FakeGl::Get().calls, calls);
}

TEST_F(ItemIconAtlasTest, WithoutAnIconsFolderOrAnEntryPointThereAreNoIcons) {
    {
        LogCapture log;
        ItemIconAtlas::Initialize(DataDir());
        EXPECT_EQ(log.Messages(LogLevel::INFO), std::vector<std::string>{"[ItemIconAtlas] Loaded 0 item icons."});
        ItemIconAtlas::Shutdown();
    }
    UiTestFiles::WritePng(Icon(3), 16, 16);
    FakeGl::Install().withheld = "glTexParameteri";
    LogCapture log;
    ItemIconAtlas::Initialize(DataDir());
    EXPECT_EQ(log.Messages(LogLevel::ERROR),
              std::vector<std::string>{"[ItemIconAtlas] Failed to load GL procs \xE2\x80\x94 icons disabled"});
    EXPECT_EQ(ItemIconAtlas::GetTexture(3), 0u);
    EXPECT_EQ(FakeGl::Get().calls, 0);
}
