// GeneratedFiles: checking that a content generator still writes the files the repository ships.
#include "tests/support/GeneratedFiles.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include <fstream>
#include <sstream>

// An existing empty file also reads as empty, so a caller cannot tell it from a missing one.
std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void ExpectRegeneratesSameFiles(const std::filesystem::path& shippedRoot, const std::filesystem::path& freshRoot,
                                const std::vector<std::string>& files, const std::string& generator) {
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string fresh = ReadFileBytes(freshRoot / file);
        // An EXPECT, so the comparison still runs and reports the difference as well.
        EXPECT_FALSE(fresh.empty()) << generator << " reported a file it did not write";
        const std::string shipped = ReadFileBytes(shippedRoot / file);
        // An ASSERT returns from the whole function, so the files after a missing shipped copy are
        // not checked.
        ASSERT_FALSE(shipped.empty()) << "not committed: run " << generator << " from the repository root";
        // EXPECT_TRUE rather than EXPECT_EQ: a failure would otherwise print both pictures' bytes.
        EXPECT_TRUE(shipped == fresh) << "differs from a fresh run of " << generator;
    }
}

LoadedPicture::LoadedPicture(const std::filesystem::path& path) {
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    // Because four channels are forced, rgba always holds width × height × 4 bytes; a failed load
    // leaves both sizes at 0.
    if (pixels) rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    else width = height = 0;
    stbi_image_free(pixels);
}

int LoadedPicture::Difference(int x0, int y0, int x1, int y1) const {
    int d = 0;
    // Alpha is counted too: (10, 20, 30, 255) against (12, 18, 30, 255) gives 2 + 2 + 0 + 0 = 4.
    for (int c = 0; c < 4; ++c) d += std::abs(At(x0, y0)[c] - At(x1, y1)[c]);
    return d;
}
