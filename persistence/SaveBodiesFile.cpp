// "bodies.bin": the loose rigid bodies, each as its size, motion and run-length encoded cells.
//
// The file is untrusted. Its body count only bounds the loop: a body is read while the bytes
// last, so a huge count costs no more than the file itself, and a grid is never allowed to grow
// past the largest body before it is checked. Only the size, place, speed and cells are kept;
// mass, flags and texture are derived again by the spawn.
#include "persistence/SaveSystem.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "persistence/ByteStream.h"
#include "persistence/SaveFileText.h"
#include "persistence/SlotFile.h"
#include "world/PhysicsBodySystem.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kBodiesMagic = 0x31444250;  // the bytes "PBD1"
constexpr std::uint8_t kEndOfRunsValue = 255;       // with a run length of 0; with any other, an ordinary run
constexpr std::size_t kMaxRunLength = 65535;        // what the 16-bit length field holds
constexpr int kMaxBodySide = 64;
constexpr std::size_t kMaxBodyCells = 64 * 64;
// Thirty-two bodies of one-cell runs take under half a megabyte; a file far beyond that is not
// read into memory at all.
constexpr std::uintmax_t kMaxBodiesBytes = 16u * 1024u * 1024u;

// Runs of equal cells, a new run after 65535 of them, then the end pair.
void WriteRuns(ByteWriter& out, const std::vector<std::uint8_t>& cells) {
    for (std::size_t i = 0; i < cells.size();) {
        const std::uint8_t value = cells[i];
        std::size_t run = 1;
        while (run < kMaxRunLength && i + run < cells.size() && cells[i + run] == value) ++run;
        out.U8(value);
        out.U16(static_cast<std::uint16_t>(run));
        i += run;
    }
    out.U8(kEndOfRunsValue);
    out.U16(0);
}

std::string EncodeBodies(const std::vector<PhysicsBody>& bodies) {
    std::string bytes;
    ByteWriter out(bytes);
    out.U32(kBodiesMagic);
    out.U32(static_cast<std::uint32_t>(bodies.size()));
    for (const PhysicsBody& body : bodies) {
        out.I32(body.width);
        out.I32(body.height);
        out.F32(body.x);
        out.F32(body.y);
        out.F32(body.vx);
        out.F32(body.vy);
        WriteRuns(out, body.cells);
    }
    return bytes;
}

// One body's size and motion as the file holds them.
struct BodyHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
};

bool ReadHeader(ByteReader& in, BodyHeader& header) {
    return in.I32(header.width) && in.I32(header.height) && in.F32(header.x) && in.F32(header.y) && in.F32(header.vx) &&
           in.F32(header.vy);
}

// One body's runs into grid; false (after the warning lines) when the runs are cut off or grow
// past the largest body, which ends the load.
bool ReadRuns(ByteReader& in, std::vector<std::uint8_t>& grid, int restored, std::uint32_t count) {
    const auto truncated = [&] {
        Logger::Log(LogLevel::WARN,
                    LogFormat("SaveSystem: bodies file truncated mid-body; loaded {} of {} bodies", restored, count));
        return false;
    };
    for (;;) {
        std::uint8_t value = 0;
        std::uint16_t length = 0;
        if (!in.U8(value) || !in.U16(length)) return truncated();
        if (value == kEndOfRunsValue && length == 0) return true;
        // Checked before the append, so a run never costs more than the largest body's cells.
        if (grid.size() + length > kMaxBodyCells) {
            Logger::Log(LogLevel::WARN, "SaveSystem: bodies file corrupt (mask overrun), stopping load");
            return truncated();
        }
        grid.insert(grid.end(), length, value);
    }
}

// A body the game can hold: a size it can restore, a grid of that size, and a place and speed
// that are numbers (one NaN or infinity would poison every collision the body takes part in).
bool Restorable(const BodyHeader& header, const std::vector<std::uint8_t>& grid) {
    const bool sized = header.width >= 1 && header.width <= kMaxBodySide && header.height >= 1 &&
                       header.height <= kMaxBodySide &&
                       grid.size() == static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
    return sized && std::isfinite(header.x) && std::isfinite(header.y) && std::isfinite(header.vx) &&
           std::isfinite(header.vy);
}

} // namespace

namespace SaveSystem {

bool SaveBodies(const PhysicsBodySystem& bodies, int slot) {
    if (!SlotFile::Write(slot, GetBodiesPath(GetSlotDirectory(slot)), EncodeBodies(bodies.Bodies()))) return false;
    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: saved {} physics bodies to slot {}.", bodies.Count(), slot));
    return true;
}

bool LoadBodies(PhysicsBodySystem& bodies, World& world, int slot) {
    bodies.Clear();  // whatever the file holds, the previous game's bodies must not stay
    bool tooLarge = false;
    const std::optional<std::string> bytes =
        SaveFileText::ReadFileBytes(GetBodiesPath(GetSlotDirectory(slot)), kMaxBodiesBytes, tooLarge);
    if (!bytes) return false;

    ByteReader in(*bytes);  // empty when the file was too large, so the magic read fails
    std::uint32_t magic = 0;
    if (!in.U32(magic) || magic != kBodiesMagic) {
        Logger::Log(LogLevel::ERROR, LogFormat("SaveSystem: bad/corrupt bodies.bin in slot {}", slot));
        return false;
    }
    std::uint32_t count = 0;
    if (!in.U32(count)) {
        Logger::Log(LogLevel::ERROR, LogFormat("SaveSystem: truncated bodies.bin in slot {}", slot));
        return false;
    }

    int restored = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        BodyHeader header;
        if (!ReadHeader(in, header)) break;  // the file ends between bodies: a normal end
        std::vector<std::uint8_t> grid;
        if (!ReadRuns(in, grid, restored, count)) break;
        if (!Restorable(header, grid)) continue;
        if (bodies.SpawnBody(grid, header.width, header.height, header.x, header.y, world) < 0) continue;
        PhysicsBody& body = bodies.Bodies().back();
        body.vx = header.vx;
        body.vy = header.vy;
        ++restored;
    }
    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: loaded {} physics bodies from slot {}.", restored, slot));
    return true;
}

} // namespace SaveSystem
