// PixelBuffer: the CPU image and its dirty rectangle, and what Upload sends to a real texture.
//
// The upload calls are counted by wrapping the shared glTexSubImage2D entry point: the wrapper
// records each call's rectangle and forwards it to the driver, so the texture really changes and
// is read back to prove it.
#include "core/PixelBuffer.h"

#include "core/GlApi.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One recorded glTexSubImage2D rectangle; the defaulted == lets a whole expected list of calls be
// compared in a single EXPECT_EQ.
struct UploadCall {
    int x, y, width, height;
    bool operator==(const UploadCall&) const = default;
};

// Shared by every GL test; the fixture clears it only after installing the wrapper, so each test
// sees only its own uploads.
std::vector<UploadCall> g_UploadCalls;
// Holds the driver's real entry point, saved in SetUp; it stays null until a GL fixture runs, and
// TearDown checks for that before restoring.
PFNGLTEXSUBIMAGE2DPROC g_DriverTexSubImage2D = nullptr;

// Records the rectangle, then forwards every argument unchanged, so the texture really receives
// what PixelBuffer sent and ReadTexture can compare it with the CPU image; APIENTRY gives it the
// calling convention of the pointer it replaces.
void APIENTRY RecordTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                  GLenum format, GLenum type, const void* pixels) {
    g_UploadCalls.push_back({x, y, width, height});
    g_DriverTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}

// The dirty box is half-open: x0 and y0 are inclusive, x1 and y1 exclusive, so the single pixel
// (3,4) reads as 3,4,4,5 and an empty box as 0,0,0,0; EXPECT rather than ASSERT reports all four
// mismatches.
void ExpectRect(const PixelBuffer& buffer, int x0, int y0, int x1, int y1) {
    EXPECT_EQ(buffer.DirtyX0(), x0);
    EXPECT_EQ(buffer.DirtyY0(), y0);
    EXPECT_EQ(buffer.DirtyX1(), x1);
    EXPECT_EQ(buffer.DirtyY1(), y1);
}

// A GL context whose texture uploads are recorded.
class PixelBufferGlTest : public GlTestContext {
protected:
    // The entry point exists only once a context has been created, so the order is base SetUp,
    // context, then the swap; the ASSERT stops before a wrapper could forward to null.
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(64, 48);
        ASSERT_NE(glTexSubImage2D, nullptr);
        g_DriverTexSubImage2D = glTexSubImage2D;
        // The pointer is global, so every upload PixelBuffer makes through it passes through the
        // recorder.
        glTexSubImage2D = RecordTexSubImage2D;
        g_UploadCalls.clear();
    }
    void TearDown() override {
        // Putting the driver's pointer back keeps the wrapper out of later tests that share the
        // same global.
        if (g_DriverTexSubImage2D) glTexSubImage2D = g_DriverTexSubImage2D;
        GlTestContext::TearDown();
    }

    // The texture's pixels as the driver holds them.
    static std::vector<std::uint8_t> ReadTexture(const PixelBuffer& buffer) {
        ORVANE_GL_PROC(PfnGlGetTexImage, glGetTexImage);
        // RGBA is 4 bytes per pixel, so 256x32 needs 32768 bytes; the cast makes the multiply
        // happen in size_t rather than int.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(buffer.GetWidth()) * buffer.GetHeight() * 4);
        glBindTexture(GL_TEXTURE_2D, buffer.GetTexture());
        // Rows come back tightly packed, matching the CPU buffer's width*4 stride, so the two
        // vectors compare byte for byte.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Unbinding leaves no texture bound for the code that runs next.
        glBindTexture(GL_TEXTURE_2D, 0);
        return pixels;
    }
    // Copies exactly width*height*4 bytes of the CPU image, the same span ReadTexture fills.
    static std::vector<std::uint8_t> CpuPixels(const PixelBuffer& buffer) {
        return {buffer.Data(), buffer.Data() + static_cast<std::size_t>(buffer.GetWidth()) * buffer.GetHeight() * 4};
    }
};

} // namespace

// A new buffer is zero-filled and fully dirty (0,0 to 256,256), but has no GL texture until
// CreateTexture is called.
TEST(PixelBufferTest, CreateGivesZeroPixelsAllDirty) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(256, 256));
    EXPECT_TRUE(buffer.IsDirty());
    ExpectRect(buffer, 0, 0, 256, 256);
    const std::uint8_t* data = buffer.Data();
    EXPECT_TRUE(std::all_of(data, data + 256 * 256 * 4, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(buffer.GetTexture(), 0u);
}

TEST(PixelBufferTest, InvalidSizesLeaveAnEmptyBuffer) {
    // Zero width, zero height and negative width are all rejected; the buffer is first made 8x8 so
    // the test shows that a failed Create also empties a buffer that had pixels.
    for (const auto& [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 4}}) {
        PixelBuffer buffer;
        ASSERT_TRUE(buffer.Create(8, 8));
        LogCapture log;
        EXPECT_FALSE(buffer.Create(w, h));
        // Exactly one error, naming the sizes as given, for example "-3x4".
        EXPECT_EQ(log.Count(LogLevel::ERROR, "PixelBuffer::Create called with invalid dimensions " +
                                                 std::to_string(w) + "x" + std::to_string(h)), 1);
        EXPECT_EQ(buffer.GetWidth(), 0);
        EXPECT_EQ(buffer.GetHeight(), 0);
        EXPECT_FALSE(buffer.IsDirty());
        // On a 0x0 buffer even (0,0) is out of range, so the write must leave it clean.
        buffer.SetPixel(0, 0, 1, 2, 3, 4);  // nothing to write into
        EXPECT_FALSE(buffer.IsDirty());
    }
}

TEST(PixelBufferTest, TheDirtyRectangleGrowsToCoverEveryChangedPixel) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(256, 256));
    // ClearDirty resets the box to the empty 0,0,0,0, so the next write starts a fresh box.
    buffer.ClearDirty();
    ExpectRect(buffer, 0, 0, 0, 0);

    buffer.SetPixel(3, 4, 10, 20, 30, 40);
    EXPECT_TRUE(buffer.IsDirty());
    ExpectRect(buffer, 3, 4, 4, 5);
    buffer.SetPixel(10, 2, 1, 1, 1, 1);
    // The box is a union: x0 = min(3,10) = 3, y0 = min(4,2) = 2, x1 = max(4,11) = 11, y1 =
    // max(5,3) = 5.
    ExpectRect(buffer, 3, 2, 11, 5);
    buffer.SetPixel(5, 3, 1, 1, 1, 1);  // inside: no change
    ExpectRect(buffer, 3, 2, 11, 5);
    buffer.SetPixel(255, 255, 1, 1, 1, 1);  // opposite corner: the box spans everything between
    // Only x1 and y1 grow, to 256; the box covers every untouched pixel between the edits, and all
    // of them will be uploaded.
    ExpectRect(buffer, 3, 2, 256, 256);

    // Offset of pixel (3,4): (row 4 * width 256 + column 3) * 4 bytes = 4108, with the channels
    // stored in the order they were passed.
    const std::uint8_t* p = buffer.Data() + (4 * 256 + 3) * 4;
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{10, 20, 30, 40}));
}

TEST(PixelBufferTest, WritesOutsideTheBufferChangeNothing) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(256, 16));
    buffer.ClearDirty();
    // One step past each edge: left, right at x == width, top, and bottom at y == height, so the
    // valid range is [0,width) by [0,height).
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{256, 0}, std::pair{0, -1}, std::pair{0, 16}}) {
        buffer.SetPixel(x, y, 9, 9, 9, 9);
    }
    EXPECT_FALSE(buffer.IsDirty());
    // The rejected writes must not touch memory either: every byte is still zero.
    EXPECT_TRUE(std::all_of(buffer.Data(), buffer.Data() + 256 * 16 * 4, [](std::uint8_t b) { return b == 0; }));
}

TEST(PixelBufferTest, FillAndMarkAllDirtyCoverTheWholeImage) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(7, 3));
    buffer.ClearDirty();
    // Fill writes all 21 pixels and dirties the whole image; the loop checks the third channel of
    // each pixel.
    buffer.Fill(1, 2, 3, 4);
    ExpectRect(buffer, 0, 0, 7, 3);
    for (int i = 0; i < 7 * 3; ++i) {
        ASSERT_EQ(buffer.Data()[i * 4 + 2], 3) << i;
    }
    buffer.ClearDirty();
    // MarkAllDirty dirties the whole image without changing any pixel.
    buffer.MarkAllDirty();
    ExpectRect(buffer, 0, 0, 7, 3);
    buffer.Destroy();
    EXPECT_EQ(buffer.GetWidth(), 0);
    EXPECT_FALSE(buffer.IsDirty());
}

TEST(PixelBufferTest, WithoutATextureAnUploadKeepsTheChanges) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(4, 4));
    buffer.ClearDirty();
    buffer.SetPixel(1, 1, 5, 5, 5, 5);
    buffer.Upload();  // no texture yet: the change waits for the texture's first full upload
    EXPECT_TRUE(buffer.IsDirty());
    ExpectRect(buffer, 1, 1, 2, 2);
}

TEST_F(PixelBufferGlTest, CreatingTheTextureTwiceMakesOneAndSendsTheWholeImage) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(256, 32));
    // Set before the texture exists; the texture's first full upload must carry it.
    buffer.SetPixel(200, 31, 7, 8, 9, 10);
    LogCapture log;
    ASSERT_TRUE(buffer.CreateTexture());
    const unsigned int texture = buffer.GetTexture();
    EXPECT_NE(texture, 0u);
    // A second call returns true and keeps the same id; with one log line in total, no second
    // texture was made.
    EXPECT_TRUE(buffer.CreateTexture());
    EXPECT_EQ(buffer.GetTexture(), texture);
    EXPECT_EQ(log.Count(LogLevel::INFO, "PixelBuffer GL texture created (256x32, texID=" + std::to_string(texture) + ")"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(buffer.IsDirty());  // the whole image went up with the texture
    EXPECT_EQ(ReadTexture(buffer), CpuPixels(buffer));
    // The full image went up with the texture without passing through the recorded entry point.
    EXPECT_TRUE(g_UploadCalls.empty());

    PixelBuffer empty;
    EXPECT_FALSE(empty.CreateTexture());
}

TEST_F(PixelBufferGlTest, AFullWidthRectangleGoesUpInOneCall) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(256, 256));
    ASSERT_TRUE(buffer.CreateTexture());
    for (int y = 10; y < 20; ++y) {
        // Edits at column 0 and column 255 on rows 10 to 19 make a box that spans the full width.
        buffer.SetPixel(0, y, 200, 100, static_cast<std::uint8_t>(y), 255);
        buffer.SetPixel(255, y, 1, 2, static_cast<std::uint8_t>(y), 3);
    }
    ExpectRect(buffer, 0, 10, 256, 20);
    buffer.Upload();
    // Full-width rows sit next to each other in CPU memory, so the box goes up in a single call: x
    // 0, y 10, 256 wide, 10 high.
    EXPECT_EQ(g_UploadCalls, (std::vector<UploadCall>{{0, 10, 256, 10}}));
    EXPECT_FALSE(buffer.IsDirty());
    ExpectRect(buffer, 0, 0, 0, 0);
    EXPECT_EQ(ReadTexture(buffer), CpuPixels(buffer));
}

TEST_F(PixelBufferGlTest, APartialRectangleGoesUpOneRowPerCall) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(256, 256));
    ASSERT_TRUE(buffer.CreateTexture());
    // A single column at x = 5 is not full width, so each of its ten rows goes up in its own call,
    // 1x1.
    for (int y = 10; y < 20; ++y) buffer.SetPixel(5, y, 9, static_cast<std::uint8_t>(y), 90, 255);
    buffer.Upload();
    std::vector<UploadCall> expected;
    for (int y = 10; y < 20; ++y) expected.push_back({5, y, 1, 1});
    EXPECT_EQ(g_UploadCalls, expected);
    EXPECT_EQ(ReadTexture(buffer), CpuPixels(buffer));

    // Two changes far apart send the whole box between them, row by row.
    g_UploadCalls.clear();
    buffer.SetPixel(2, 100, 1, 1, 1, 1);
    buffer.SetPixel(40, 103, 2, 2, 2, 2);
    buffer.Upload();
    // The box runs from (2,100) to (40,103): width 40 + 1 - 2 = 39 and four rows, one call each,
    // although only two pixels changed.
    EXPECT_EQ(g_UploadCalls, (std::vector<UploadCall>{{2, 100, 39, 1}, {2, 101, 39, 1}, {2, 102, 39, 1}, {2, 103, 39, 1}}));
    EXPECT_EQ(ReadTexture(buffer), CpuPixels(buffer));
}

TEST_F(PixelBufferGlTest, ACleanBufferUploadsNothing) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(16, 16));
    ASSERT_TRUE(buffer.CreateTexture());
    buffer.Upload();
    buffer.SetPixel(3, 3, 1, 2, 3, 4);
    buffer.Upload();
    buffer.Upload();
    // Only the upload after SetPixel sends anything: the first Upload and the repeated one find a
    // clean buffer.
    EXPECT_EQ(g_UploadCalls.size(), 1u);
}

TEST_F(PixelBufferGlTest, AMissingUploadEntryPointSendsNothingButClearsTheChanges) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(16, 16));
    ASSERT_TRUE(buffer.CreateTexture());
    // With no entry point, Upload makes no call, yet it still clears the dirty box, so this change
    // is dropped rather than retried.
    glTexSubImage2D = nullptr;
    buffer.SetPixel(3, 3, 1, 2, 3, 4);
    buffer.Upload();
    glTexSubImage2D = RecordTexSubImage2D;
    EXPECT_FALSE(buffer.IsDirty());
    EXPECT_TRUE(g_UploadCalls.empty());
}

TEST_F(PixelBufferGlTest, RecreatingTheBufferDropsItsTexture) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(16, 16));
    ASSERT_TRUE(buffer.CreateTexture());
    // Creating the buffer again releases its texture and dirties the new 8x8 image.
    ASSERT_TRUE(buffer.Create(8, 8));
    EXPECT_EQ(buffer.GetTexture(), 0u);
    EXPECT_TRUE(buffer.IsDirty());
    // The new texture is sized for 8x8 and receives the new CPU image in full.
    ASSERT_TRUE(buffer.CreateTexture());
    EXPECT_EQ(ReadTexture(buffer), CpuPixels(buffer));
    // Destroy also releases the texture and sets its id back to 0.
    buffer.Destroy();
    EXPECT_EQ(buffer.GetTexture(), 0u);
}
