// Platform::WriteFileAtomically: a write that fails at any step leaves the old file as it was and
// no temporary file behind; one that succeeds replaces the file whole.
#include "core/platform/Platform.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Every test leaves the seam as it found it, also when an assertion ends it early.
struct ScopedFailingStep {
    explicit ScopedFailingStep(Platform::AtomicWriteStep step) { Platform::FailAtomicWriteStepForTesting(step); }
    ~ScopedFailingStep() { Platform::FailAtomicWriteStepForTesting(Platform::AtomicWriteStep::None); }
};

bool HasTemporaryFile(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") return true;
    }
    return false;
}

} // namespace

TEST(AtomicWriteTest, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    TempDir dir("orvane-atomic");
    const std::string path = dir.File("slot.json");
    WriteTextFile(path, std::string(100000, 'o'));  // longer than the new text: nothing of it may remain
    ASSERT_TRUE(Platform::WriteFileAtomically(path, "new"));
    EXPECT_EQ(ReadTextFile(path), "new");
    EXPECT_FALSE(HasTemporaryFile(dir.Path()));

    const std::string fresh = dir.File("fresh.json");
    ASSERT_TRUE(Platform::WriteFileAtomically(fresh, ""));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_EQ(std::filesystem::file_size(fresh), 0u);
}

TEST(AtomicWriteTest, AFailureAtAnyStepKeepsTheOldFileAndRemovesTheTemporaryOne) {
    using Step = Platform::AtomicWriteStep;
    for (Step step : {Step::Open, Step::Write, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        TempDir dir("orvane-atomic");
        const std::string path = dir.File("slot.json");
        WriteTextFile(path, "old content");
        {
            ScopedFailingStep failing(step);
            EXPECT_FALSE(Platform::WriteFileAtomically(path, "new content"));
        }
        EXPECT_EQ(ReadTextFile(path), "old content");
        EXPECT_FALSE(HasTemporaryFile(dir.Path()));
        // The seam is off again: the same write now goes through.
        EXPECT_TRUE(Platform::WriteFileAtomically(path, "new content"));
        EXPECT_EQ(ReadTextFile(path), "new content");
    }
}

TEST(AtomicWriteTest, RealFailuresAreReportedWithoutLeftovers) {
    TempDir dir("orvane-atomic");
    // The folder does not exist: nothing can be opened.
    EXPECT_FALSE(Platform::WriteFileAtomically(dir.File("missing/slot.json"), "x"));
    EXPECT_FALSE(Platform::WriteFileAtomically("", "x"));
    // A folder stands where the file goes: the rename fails and the folder stays.
    const std::string taken = dir.File("taken.json");
    std::filesystem::create_directories(std::filesystem::path(taken) / "inside");
    EXPECT_FALSE(Platform::WriteFileAtomically(taken, "x"));
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    EXPECT_FALSE(HasTemporaryFile(dir.Path()));
}

TEST(AtomicWriteTest, WithoutTheSyncFilesAreStillReplacedWholeAndFailuresStillReported) {
    TempDir dir("orvane-atomic");
    const std::string path = dir.File("slot.bin");
    WriteTextFile(path, "old content");
    Platform::SkipAtomicWriteSyncForBenchmarking(true);
    const bool written = Platform::WriteFileAtomically(path, "new");
    bool failed = false;
    {
        ScopedFailingStep failing(Platform::AtomicWriteStep::Sync);  // an injected failure still counts
        failed = !Platform::WriteFileAtomically(path, "newer");
    }
    Platform::SkipAtomicWriteSyncForBenchmarking(false);
    EXPECT_TRUE(written);
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadTextFile(path), "new");
    EXPECT_FALSE(HasTemporaryFile(dir.Path()));
}
