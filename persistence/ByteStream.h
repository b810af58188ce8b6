// ByteWriter, ByteReader: the little-endian binary fields of the slot files, byte by byte, so the
// files read the same on every system. The reader never reads past its data: a field that is not
// all there reads as false.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The low `bytes` bytes of value at `at`, lowest first: the one little-endian layout of every
// slot file, also for buffers that are filled in place.
inline void StoreLittle(char* at, std::uint32_t value, int bytes = 4) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

class ByteWriter {
public:
    explicit ByteWriter(std::string& out) : m_Out(out) {}

    void U8(std::uint8_t value) { m_Out.push_back(static_cast<char>(value)); }
    void U16(std::uint16_t value) { Little(value, 2); }
    void U32(std::uint32_t value) { Little(value, 4); }
    void I32(std::int32_t value) { Little(static_cast<std::uint32_t>(value), 4); }
    void F32(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Little(bits, 4);
    }

private:
    void Little(std::uint32_t value, int bytes) {
        const std::size_t at = m_Out.size();
        m_Out.resize(at + static_cast<std::size_t>(bytes));
        StoreLittle(m_Out.data() + at, value, bytes);
    }

    std::string& m_Out;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_Bytes(bytes) {}

    bool U8(std::uint8_t& value) {
        if (Remaining() < 1) return false;
        value = static_cast<std::uint8_t>(m_Bytes[m_Position++]);
        return true;
    }
    bool U16(std::uint16_t& value) {
        std::uint32_t wide = 0;
        if (!Little(wide, 2)) return false;
        value = static_cast<std::uint16_t>(wide);
        return true;
    }
    bool U32(std::uint32_t& value) { return Little(value, 4); }
    bool I32(std::int32_t& value) {
        std::uint32_t bits = 0;
        if (!Little(bits, 4)) return false;
        value = static_cast<std::int32_t>(bits);
        return true;
    }
    bool F32(float& value) {
        std::uint32_t bits = 0;
        if (!Little(bits, 4)) return false;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }

    std::size_t Remaining() const { return m_Bytes.size() - m_Position; }

private:
    bool Little(std::uint32_t& value, int bytes) {
        if (Remaining() < static_cast<std::size_t>(bytes)) return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(m_Bytes[m_Position + i])) << (8 * i);
        m_Position += static_cast<std::size_t>(bytes);
        return true;
    }

    std::string_view m_Bytes;
    std::size_t m_Position = 0;
};
