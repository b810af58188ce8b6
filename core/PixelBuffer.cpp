// PixelBuffer: CPU image, its texture and the dirty-rectangle upload.
#include "core/PixelBuffer.h"

#include "core/GlApi.h"
#include "core/LogFormat.h"
#include "core/Logger.h"

// The texture is released here too, so destroying a buffer that has one needs the GL context
// current, like the other texture work.
PixelBuffer::~PixelBuffer() {
    DeleteTexture();
}

// Everything is reset before the size is checked, so a rejected size leaves an empty 0 x 0 buffer
// with no texture and no dirty rectangle.
bool PixelBuffer::Create(int width, int height) {
    DeleteTexture();
    m_Pixels.clear();
    m_Width = 0;
    m_Height = 0;
    ClearDirty();
    if (width <= 0 || height <= 0) {
        Logger::Log(LogLevel::ERROR, LogFormat("PixelBuffer::Create called with invalid dimensions {}x{}", width, height));
        return false;
    }
    m_Width = width;
    m_Height = height;
    // Four bytes per pixel, multiplied in size_t: 256 x 256 gives 262144 zero bytes. Marking all
    // dirty records that the texture, made later, has not seen these pixels.
    m_Pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    MarkAllDirty();
    return true;
}

// An existing texture is kept as it is and not refilled; an empty buffer or a missing entry point
// gives false before any GL call.
bool PixelBuffer::CreateTexture() {
    if (m_Texture != 0) return true;
    if (m_Width == 0 || m_Height == 0) return false;
    if (!glGenTextures || !glBindTexture || !glTexParameteri || !glPixelStorei || !glTexImage2D) return false;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Nearest filtering keeps each pixel a hard-edged block when the texture is scaled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are read as tightly packed width * 4 bytes, the layout of m_Pixels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_Width, m_Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    m_Texture = texture;

    ClearDirty();  // the whole image just went up
    Logger::Log(LogLevel::INFO,
                LogFormat("PixelBuffer GL texture created ({}x{}, texID={})", m_Width, m_Height, m_Texture));
    return true;
}

void PixelBuffer::Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Steps one pixel (four bytes) at a time; on an empty buffer the loop does nothing.
    for (std::size_t i = 0; i < m_Pixels.size(); i += 4) {
        m_Pixels[i] = r;
        m_Pixels[i + 1] = g;
        m_Pixels[i + 2] = b;
        m_Pixels[i + 3] = a;
    }
    MarkAllDirty();
}

void PixelBuffer::MarkAllDirty() {
    m_Dirty = true;
    m_DirtyX0 = 0;
    m_DirtyY0 = 0;
    m_DirtyX1 = m_Width;
    m_DirtyY1 = m_Height;
}

void PixelBuffer::ClearDirty() {
    m_Dirty = false;
    m_DirtyX0 = 0;
    m_DirtyY0 = 0;
    m_DirtyX1 = 0;
    m_DirtyY1 = 0;
}

void PixelBuffer::Upload() {
    // A dirty buffer without a texture stays dirty: its pixels go up whole when the texture is made.
    if (!m_Dirty || m_Texture == 0) return;

    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Size of the dirty rectangle; when it is empty nothing is sent, but the dirty state is still
    // cleared below.
    const int w = m_DirtyX1 - m_DirtyX0;
    const int h = m_DirtyY1 - m_DirtyY0;
    if (glTexSubImage2D && w > 0 && h > 0) {
        if (w == m_Width) {
            // Full-width rows are contiguous, so one call covers them: rows 10 to 19 of a 64-wide
            // buffer start at byte 10 * 64 * 4 = 2560.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_DirtyY0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                            &m_Pixels[static_cast<std::size_t>(m_DirtyY0) * m_Width * 4]);
        } else {
            // No row-length unpack setting is used, so the rows of a partial rectangle, which are
            // not contiguous in memory, go up one call each.
            for (int row = m_DirtyY0; row < m_DirtyY1; ++row) {
                // Each row starts at pixel (x0, row): with x0 = 5 and row 2 of a 64-wide buffer
                // that is byte (2 * 64 + 5) * 4 = 532.
                glTexSubImage2D(GL_TEXTURE_2D, 0, m_DirtyX0, row, w, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                                &m_Pixels[(static_cast<std::size_t>(row) * m_Width + m_DirtyX0) * 4]);
            }
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    ClearDirty();
}

// Unit 0 selects GL_TEXTURE0; a buffer without a texture binds name 0.
void PixelBuffer::Bind(int unit) const {
    if (!glActiveTexture || !glBindTexture) return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, m_Texture);
}

// Leaves the state a rejected Create leaves; a later Create can size the buffer again.
void PixelBuffer::Destroy() {
    DeleteTexture();
    m_Pixels.clear();
    m_Width = 0;
    m_Height = 0;
    ClearDirty();
}

void PixelBuffer::DeleteTexture() {
    ReleaseGlTexture(m_Texture);
}
