// SlotFileFixture: a test's own save slots, in a fresh folder that stands in for the per-user
// preference path on every system, and raw slot files written into and read out of it.
#pragma once

#include "core/platform/Platform.h"
#include "persistence/SaveSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Every file of one folder of the broken-slot-file corpus (tests/persistence/corpus/slots/<folder>),
// sorted, so a file added there is tested without a code change. Empty when the folder is missing.
inline std::vector<std::filesystem::path> SlotCorpusFiles(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    const std::filesystem::path root = std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/persistence/corpus/slots" / folder;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

class SlotFileFixture : public ::testing::Test {
protected:
    static constexpr int kSlot = 2;

    SlotFileFixture() { Platform::SetPrefPathForTesting(m_Dir.Path().string() + "/"); }
    ~SlotFileFixture() override {
        Platform::SetPrefPathForTesting("");
        Platform::FailAtomicWriteStepForTesting(Platform::AtomicWriteStep::None);
    }

    static std::string SlotFile(const std::string& name, int slot = kSlot) {
        return SaveSystem::GetSlotDirectory(slot) + "/" + name;
    }
    // Puts bytes into the slot as the named file, creating the folders on the way.
    static void PutSlotFile(const std::string& name, const std::string& bytes, int slot = kSlot) {
        WriteTextFile(std::filesystem::u8path(SlotFile(name, slot)), bytes);
    }
    // The file's bytes as they are on disk ("" when missing).
    static std::string GetSlotFile(const std::string& name, int slot = kSlot) {
        return ReadBinaryFile(std::filesystem::u8path(SlotFile(name, slot)));
    }
    static bool SlotFileExists(const std::string& name, int slot = kSlot) {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::u8path(SlotFile(name, slot)), error);
    }

    TempDir m_Dir{"orvane-slots"};
};
