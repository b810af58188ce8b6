// CellKeySet: a set of world cell positions, for passes that must visit each cell once.
//
// Keys are (x << 32) | (uint32) y. Open addressing with linear probing in one flat array that
// doubles when half full, so inserting costs no allocation of its own and a lookup touches one
// or two cache lines; a flood fill over tens of thousands of cells stays cheap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class CellKeySet {
public:
    // Room for about `expected` keys before the first growth.
    explicit CellKeySet(std::size_t expected = 512) { Reset(expected); }

    static std::uint64_t Key(int x, int y) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
    }

    // Adds the key; false when it was already there.
    bool Insert(std::uint64_t key) {
        if (key == kEmpty) {
            const bool added = !m_HasEmptyKey;
            m_HasEmptyKey = true;
            m_Size += added ? 1 : 0;
            return added;
        }
        if ((m_Size + 1) * 2 > m_Slots.size()) Grow();
        std::size_t i = Slot(key);
        while (m_Slots[i] != kEmpty) {
            if (m_Slots[i] == key) return false;
            i = (i + 1) & m_Mask;
        }
        m_Slots[i] = key;
        ++m_Size;
        return true;
    }

    bool Contains(std::uint64_t key) const {
        if (key == kEmpty) return m_HasEmptyKey;
        for (std::size_t i = Slot(key);; i = (i + 1) & m_Mask) {
            if (m_Slots[i] == key) return true;
            if (m_Slots[i] == kEmpty) return false;
        }
    }

    std::size_t Size() const { return m_Size; }

    // Forgets every key, keeping the room.
    void Clear() {
        std::fill(m_Slots.begin(), m_Slots.end(), kEmpty);
        m_HasEmptyKey = false;
        m_Size = 0;
    }

private:
    // Marks a free slot. It is also a real position, (-1, -1), which is kept apart in a flag.
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    std::size_t Slot(std::uint64_t key) const {
        // A 64-bit mix, so neighbouring cells scatter over the table.
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & m_Mask;
    }

    void Reset(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        m_Slots.assign(capacity, kEmpty);
        m_Mask = capacity - 1;
        m_HasEmptyKey = false;
        m_Size = 0;
    }

    void Grow() {
        std::vector<std::uint64_t> old;
        old.swap(m_Slots);
        const bool hadEmptyKey = m_HasEmptyKey;
        Reset(old.size());  // twice the keys it held at half load
        for (const std::uint64_t key : old) {
            if (key != kEmpty) Insert(key);
        }
        if (hadEmptyKey) Insert(kEmpty);
    }

    std::vector<std::uint64_t> m_Slots;  // keys, kEmpty where free; a power of two long
    std::size_t m_Mask = 0;              // slots - 1
    std::size_t m_Size = 0;              // keys held
    bool m_HasEmptyKey = false;          // (-1, -1) is in the set
};
