// Sha256: the SHA-256 digest of a byte buffer, for golden tests that pin large outputs (every cell
// of a generated chunk) to one short, collision-proof value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
public:
    Sha256();
    void Update(const void* data, std::size_t size);
    // The digest as 64 lowercase hex digits; the object is spent afterwards.
    std::string HexDigest();

private:
    void Compress(const std::uint8_t block[64]);

    std::uint32_t m_State[8];       // running hash value
    std::uint8_t m_Block[64];       // bytes not yet compressed
    std::size_t m_BlockSize = 0;    // bytes held in m_Block
    std::uint64_t m_TotalBytes = 0; // message length so far
};

// The digest of one buffer.
std::string Sha256Hex(const void* data, std::size_t size);
