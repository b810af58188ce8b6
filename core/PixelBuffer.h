// PixelBuffer: an RGBA image in main memory and the OpenGL texture that mirrors it.
//
// Pixels are written on the CPU side (by any one thread, so a chunk can be coloured on the
// generation worker) and the texture catches up on Upload, which sends only the rectangle that
// changed since the last upload. Texture creation, upload, binding and deletion are main-thread
// work and need a current GL context.
#pragma once

#include <cstdint>
#include <vector>

class PixelBuffer {
public:
    PixelBuffer() = default;
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    // (Re)allocates width x height zero pixels and marks them all dirty; deletes any texture.
    bool Create(int width, int height);

    // Creates the texture from the pixels once; the buffer is clean afterwards.
    bool CreateTexture();

    // Writes one pixel and grows the dirty rectangle; pixels outside the buffer are ignored.
    void SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
        std::uint8_t* p = &m_Pixels[(static_cast<std::size_t>(y) * m_Width + x) * 4];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
        GrowDirty(x, y);
    }

    void Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void MarkAllDirty();
    // Grows the dirty rectangle by [x0, x1) x [y0, y1), for a writer that filled the pixels itself
    // through MutableData; the caller keeps the rectangle inside the buffer.
    void MarkDirty(int x0, int y0, int x1, int y1) {
        GrowDirty(x0, y0);
        GrowDirty(x1 - 1, y1 - 1);
    }
    void ClearDirty();

    // Sends the dirty rectangle to the texture: one call for full-width rows, else one per row.
    void Upload();

    // Activates texture unit `unit` and binds the texture as a 2D texture.
    void Bind(int unit) const;

    // Deletes the texture and empties the pixels (size 0 x 0).
    void Destroy();

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    unsigned int GetTexture() const { return m_Texture; }
    bool IsDirty() const { return m_Dirty; }
    // The dirty rectangle: x0, y0 inclusive, x1, y1 exclusive; all 0 when clean.
    int DirtyX0() const { return m_DirtyX0; }
    int DirtyY0() const { return m_DirtyY0; }
    int DirtyX1() const { return m_DirtyX1; }
    int DirtyY1() const { return m_DirtyY1; }
    // Row-major RGBA bytes, pixel (x, y) at (x + y * width) * 4.
    const std::uint8_t* Data() const { return m_Pixels.data(); }
    // The same bytes for a writer that paints many pixels at once and then calls MarkDirty.
    std::uint8_t* MutableData() { return m_Pixels.data(); }

private:
    void GrowDirty(int x, int y) {
        if (!m_Dirty) {
            m_Dirty = true;
            m_DirtyX0 = x;
            m_DirtyY0 = y;
            m_DirtyX1 = x + 1;
            m_DirtyY1 = y + 1;
            return;
        }
        if (x < m_DirtyX0) m_DirtyX0 = x;
        if (y < m_DirtyY0) m_DirtyY0 = y;
        if (x + 1 > m_DirtyX1) m_DirtyX1 = x + 1;
        if (y + 1 > m_DirtyY1) m_DirtyY1 = y + 1;
    }
    void DeleteTexture();

    int m_Width = 0;                    // pixels; 0 when empty
    int m_Height = 0;                   // pixels; 0 when empty
    std::vector<std::uint8_t> m_Pixels; // RGBA, row 0 first
    unsigned int m_Texture = 0;         // GL texture name, 0 when none
    bool m_Dirty = false;               // pixels changed since the last upload
    int m_DirtyX0 = 0;                  // dirty rectangle, x0/y0 inclusive ...
    int m_DirtyY0 = 0;
    int m_DirtyX1 = 0;                  // ... x1/y1 exclusive
    int m_DirtyY1 = 0;
};
