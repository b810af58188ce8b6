// SlotWriterFailures: a slot writer whose write fails at any step of the atomic write leaves the
// file it replaces as it was, no temporary file, one "cannot write" line and a false result.
#pragma once

#include "core/platform/Platform.h"
#include "persistence/SaveSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

// Runs save once per failing step against an old copy of the slot's file name, then once more
// with nothing failing, which must replace the file.
inline void ExpectFailedWritesKeepTheOldFile(int slot, const std::string& name, const std::function<bool()>& save) {
    using Step = Platform::AtomicWriteStep;
    const std::string path = SaveSystem::GetSlotDirectory(slot) + "/" + name;
    const std::string old = "the previous save's bytes";
    for (Step step : {Step::Open, Step::Write, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        WriteTextFile(std::filesystem::u8path(path), old);
        Platform::FailAtomicWriteStepForTesting(step);
        LogCapture log;
        const bool saved = save();
        Platform::FailAtomicWriteStepForTesting(Step::None);
        EXPECT_FALSE(saved);
        EXPECT_EQ(log.Count(LogLevel::ERROR, "SaveSystem: cannot write " + path), 1);
        EXPECT_EQ(log.Count(LogLevel::INFO, "saved"), 0);
        EXPECT_EQ(ReadBinaryFile(std::filesystem::u8path(path)), old);
        std::error_code error;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(path + ".tmp"), error));
    }
    EXPECT_TRUE(save());
    EXPECT_NE(ReadBinaryFile(std::filesystem::u8path(path)), old);
}
