// CellSimulation: the step, the cell rules, displacement and the soil pass.
#include "world/CellSimulation.h"

#include "core/FloatToInt.h"
#include "world/ChunkNeighbourhood.h"
#include "world/ExplosionSystem.h"
#include "world/MaterialDatabase.h"
#include "world/RawCellColors.h"
#include "world/WaterStyle.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {

// Materials the rules test by number (their names live only in the data table).
constexpr std::uint8_t kAir = 0;
constexpr std::uint8_t kSoil = 1;          // soils that turn wet beside a source
constexpr std::uint8_t kSoilToo = 2;
constexpr std::uint8_t kSourceLow = 21;    // water sources of soil and conduits
constexpr std::uint8_t kSourceHigh = 22;
constexpr std::uint8_t kWetSoil = 34;      // sprouts a seedling into the air above it
constexpr std::uint8_t kRipeCrop = 35;     // the last growth stage
constexpr std::uint8_t kSeedling = 39;     // growth stages 39 -> 40 -> 41 -> 35
constexpr std::uint8_t kYoungCrop = 40;
constexpr std::uint8_t kGrowingCrop = 41;
constexpr std::uint8_t kFlame = 48;        // sets vessel fuel alight
constexpr std::uint8_t kFuel = 81;         // vessel fuel: catches from exhaust or flame
constexpr std::uint8_t kExhaust = 82;      // vessel exhaust: drifts, lifetime in byte 1

constexpr std::uint8_t kFuelBurnTime = 30; // lifetime of the exhaust that burning fuel becomes
constexpr int kMaxFall = 5;                // cells a powder falls in one step
constexpr int kMaxSpread = 5;              // cells a liquid or powder slides sideways in one step
constexpr std::uint8_t kInteriorShade = 1; // foam shade of water with water all around

constexpr int kGas = static_cast<int>(MaterialCategory::Gas);
constexpr int kLiquid = static_cast<int>(MaterialCategory::Liquid);
constexpr int kPowder = static_cast<int>(MaterialCategory::Powder);
constexpr int kSolid = static_cast<int>(MaterialCategory::Solid);

// The category of every material id, copied from the table on the first step and never rebuilt
// (the table is loaded once, before the first step; the editor does not change categories).
// Every category test of the rules reads it instead of the material record.
int s_Categories[256];
// Whether the scan hands a cell of this material to the rules: liquids, powders and exhaust.
std::uint8_t s_Moves[256];  // 1 or 0
// Which rule a cell of this material follows, so that a visit asks one table instead of testing
// the exhaust and fuel ids and then the category.
enum CellRule : std::uint8_t { kRuleNone, kRuleLiquid, kRulePowder, kRuleExhaust, kRuleFuel };
CellRule s_Rules[256];
bool s_CacheBuilt = false;

void EnsureCategoryCache() {
    if (s_CacheBuilt) return;
    s_Categories[0] = kGas;
    for (int id = 1; id < 256; ++id) s_Categories[id] = static_cast<int>(MaterialDatabase::Get(static_cast<std::uint8_t>(id)).category);
    for (int id = 0; id < 256; ++id) {
        const int category = s_Categories[id];
        s_Moves[id] = id != kAir && category != kSolid && (category != kGas || id == kExhaust) ? 1 : 0;
        s_Rules[id] = category == kLiquid ? kRuleLiquid : category == kPowder ? kRulePowder : kRuleNone;
    }
    s_Rules[kAir] = kRuleNone;
    s_Rules[kExhaust] = kRuleExhaust;  // whatever its category
    s_Rules[kFuel] = kRuleFuel;        // catches first, then moves by its category
    s_CacheBuilt = true;
}

inline int CategoryOf(std::uint8_t material) { return s_Categories[material]; }
inline bool IsPowderOrSolid(int category) { return category == kPowder || category == kSolid; }
inline bool HoldsLiquid(int category) { return category == kLiquid || category == kSolid; }

// The displacement rule: anything takes the place of a gas, a powder sinks through a liquid, and a
// liquid sinks through one lighter by more than 0.1. Nothing displaces a powder or a solid.
template <typename DensityOf>
inline bool DisplacesBy(std::uint8_t mover, std::uint8_t target, DensityOf density) {
    if (mover == kAir || mover == target) return false;
    const int targetCategory = CategoryOf(target);
    if (targetCategory == kGas) return true;
    const int moverCategory = CategoryOf(mover);
    if (moverCategory == kPowder) return targetCategory == kLiquid;
    if (moverCategory == kLiquid && targetCategory == kLiquid) return density(mover) > density(target) + 0.1f;
    return false;
}

// Materials the rules find by name; 0 switches the rule that needs one off.
struct NamedMaterials {
    std::uint8_t water;
    std::uint8_t blastPowder;
    std::uint8_t fire;
    std::uint8_t alienLava;
    std::uint8_t magma;
    std::uint8_t torch;
};

const NamedMaterials& Named() {
    static const NamedMaterials ids{MaterialDatabase::FindIdByName("water"), MaterialDatabase::FindIdByName("blast_powder"),
                                    MaterialDatabase::FindIdByName("fire"), MaterialDatabase::FindIdByName("alien_lava"),
                                    MaterialDatabase::FindIdByName("magma"), MaterialDatabase::FindIdByName("torch")};
    return ids;
}

// Which way exhaust drifts: 0 up, 1 down, 2 left, anything else (3 and -3 .. -1) right. The sum
// wraps like 32-bit signed arithmetic and the remainder truncates toward zero.
int DriftDirection(int x, int y, std::uint8_t stamp) {
    const std::uint32_t sum = 37u * static_cast<std::uint32_t>(y) + 17u * static_cast<std::uint32_t>(x) + stamp;
    return static_cast<std::int32_t>(sum) % 4;
}

// The one-in-64 chance of a growth stage at (x, y) in step `steps`: a hash, so the same world at
// the same step count always grows the same way.
bool GrowthChance(std::uint16_t steps, int x, int y, std::uint32_t salt) {
    std::uint32_t h = 997u * steps + 1619u * static_cast<std::uint32_t>(x) + 31337u * static_cast<std::uint32_t>(y) + salt;
    h = (h ^ (h >> 16)) * 73244475u;
    h ^= h >> 16;
    return (h & 63u) == 0;
}

// Moves a cell from one chunk into another: when only one of them is modified, both become so.
// An unmodified chunk is dropped when far away and is not saved, so a cell arriving from a kept
// chunk would vanish with it, and the one it displaced would come back twice.
void ShareModified(WorldChunk& a, WorldChunk& b) {
    if (&a == &b || a.IsModified() == b.IsModified()) return;
    a.SetModified(true);
    b.SetModified(true);
}

// One cell of a loaded chunk (or of none).
struct Slot {
    WorldChunk* chunk;  // null when the chunk is not loaded
    const Cell* cells;  // the chunk's cell array
    int index;          // in the chunk's cell array

    const Cell& Get() const { return cells[index]; }
    // Writes the cell with the colour records of the pass.
    void Put(Cell cell, const RawCellTraits* traits) const { chunk->SetCellRaw(index, cell, traits); }
};

Slot SlotIn(WorldChunk* chunk, int index) {
    return {chunk, chunk ? chunk->Cells() : nullptr, index};
}

// The cell being updated, with its world position. Inside its chunk's interior every cell the
// rules may touch (one row up, five down, five to each side) lies in the same chunk, so they are
// reached by index arithmetic alone.
struct Here {
    Slot self;
    int x;
    int y;
    bool interior;

    Here(const Slot& slot, int worldX, int worldY)
        : Here(slot, worldX, worldY, InteriorRow(slot.index >> 8) && InteriorColumn(slot.index & (WorldChunk::kSize - 1))) {}
    // For a scan that knows whether its row is an interior one.
    Here(const Slot& slot, int worldX, int worldY, bool inInterior) : self(slot), x(worldX), y(worldY), interior(inInterior) {}

    static bool InteriorRow(int ly) { return ly >= 1 && ly < WorldChunk::kSize - kMaxFall; }
    static bool InteriorColumn(int lx) { return lx >= kMaxSpread && lx < WorldChunk::kSize - kMaxSpread; }
};

// The material values the rules read, copied once per step from the table (which only the main
// thread changes, between steps): reading them is then an array index, not a record lookup.
struct MaterialValues {
    float density[256];
    int spread[256];  // cells a liquid or powder may slide sideways, at most kMaxSpread

    MaterialValues() {
        for (int id = 0; id < 256; ++id) {
            const Material& m = MaterialDatabase::Get(static_cast<std::uint8_t>(id));
            density[id] = m.density;
            spread[id] = std::min(m.spreadFactor, kMaxSpread);
        }
    }
};

// The displacement rule of every pair of materials as bits, row `mover`, bit `target`: the rules
// ask it several times per cell, and a bit test costs less than the rule's chain of tests. Built
// again only when a density changed since (the categories never change once cached).
using DisplacementTable = std::uint64_t[256][4];

const DisplacementTable& DisplacementFor(const MaterialValues& values) {
    static DisplacementTable table;
    static float builtFor[256];
    static bool built = false;
    if (built && std::equal(std::begin(builtFor), std::end(builtFor), std::begin(values.density))) return table;
    for (int mover = 0; mover < 256; ++mover) {
        for (int word = 0; word < 4; ++word) {
            std::uint64_t bits = 0;
            for (int bit = 0; bit < 64; ++bit) {
                const auto target = static_cast<std::uint8_t>(word * 64 + bit);
                const bool displaces = DisplacesBy(static_cast<std::uint8_t>(mover), target,
                                                   [&values](std::uint8_t id) { return values.density[id]; });
                bits |= std::uint64_t{displaces} << bit;
            }
            table[mover][word] = bits;
        }
    }
    std::copy(std::begin(values.density), std::end(values.density), std::begin(builtFor));
    built = true;
    return table;
}

// The rules of one step (or of one call from outside), with the step's stamp, scan direction and
// the chunks around the cells being updated.
class StepRules {
public:
    StepRules(const ChunkStore& store, std::uint8_t stamp, bool leftToRight, ExplosionSystem* explosions)
        : m_Near(store), m_Displacement(&DisplacementFor(m_Values)), m_Named(Named()), m_Style(GetWaterStyle()),
          m_Traits(RawCellColors::Traits()),
          m_Explosions(explosions), m_Stamp(stamp), m_LeftToRight(leftToRight) {}

    void Bind(int cx, int cy) { m_Near.Bind(cx, cy); }

    // Visits the cells of one chunk inside [lx0, lx1] x [ly0, ly1], rows from the bottom up.
    void ScanChunk(WorldChunk& chunk, int lx0, int lx1, int ly0, int ly1);
    // The tables the rules read, numbered: resting rows found under other tables are forgotten.
    void SetRulesEpoch(std::uint32_t epoch) { m_RulesEpoch = epoch; }
    const MaterialValues& Values() const { return m_Values; }
    const WaterStyle& Style() const { return m_Style; }
    const RawCellTraits* TraitsOf() const { return m_Traits; }

    void UpdateCell(int x, int y) {
        const Slot slot = At(x, y);
        if (!slot.chunk) return;
        const Cell cell = slot.Get();
        if (cell.material != kAir && cell.stamp != m_Stamp) UpdateCell(Here(slot, x, y), cell);
    }
    bool TryMove(int fromX, int fromY, int toX, int toY);
    bool Displaces(std::uint8_t mover, std::uint8_t target) const;
    // How many cells (0 .. 5) straight down a powder falls: through every cell it may displace,
    // stopping at the first it may not or at a chunk that is not loaded.
    int FallDepth(const Here& here, std::uint8_t mover) const;

private:
    // The interior span [from, to] of row ly: passed over when it rests, else visited and its
    // rest recorded.
    void ScanSpan(WorldChunk& chunk, RestingRows& resting, int ly, int from, int to);
    // The candidates of row ly within [lx0, lx1], visited in the step's direction.
    void ScanRun(WorldChunk& chunk, int ly, int lx0, int lx1);
    // Writes a liquid back with the stamp alone, noting it for a resting row.
    void Restamp(const Here& here, Cell cell) {
        cell.stamp = m_Stamp;
        Put(here.self, cell);
        const int lx = here.self.index & (WorldChunk::kSize - 1);
        m_Restamped[lx >> 6] |= std::uint64_t{1} << (lx & 63);
    }
    Slot At(int x, int y) const { return SlotIn(m_Near.Find(x, y), ChunkNeighbourhood::IndexOf(x, y)); }
    // The cell (dx, dy) away from the one being updated.
    Slot Beside(const Here& here, int dx, int dy) const {
        if (here.interior) return {here.self.chunk, here.self.cells, here.self.index + dx + dy * WorldChunk::kSize};
        const int lx = (here.self.index & (WorldChunk::kSize - 1)) + dx;
        const int ly = (here.self.index >> 8) + dy;
        if (static_cast<unsigned>(lx) < static_cast<unsigned>(WorldChunk::kSize) &&
            static_cast<unsigned>(ly) < static_cast<unsigned>(WorldChunk::kSize)) {
            return {here.self.chunk, here.self.cells, lx + ly * WorldChunk::kSize};
        }
        return At(here.x + dx, here.y + dy);
    }
    // Material category of a neighbour; a chunk that is not loaded reads as air.
    int CategoryBeside(const Here& here, int dx, int dy) const {
        if (here.interior) return CategoryOf(here.self.cells[here.self.index + dx + dy * WorldChunk::kSize].material);
        const Slot slot = Beside(here, dx, dy);
        return slot.chunk ? CategoryOf(slot.Get().material) : kGas;
    }

    // The rules for a cell known to be neither air nor moved this step. Inlined into the scan:
    // as a call, saving and restoring its registers cost a tenth of a visit.
    [[gnu::always_inline]] void UpdateCell(const Here& here, Cell cell);
    void UpdateExhaust(const Here& here, Cell cell);
    bool TouchesFlame(const Here& here) const;
    void UpdateLiquid(const Here& here, Cell cell);
    std::uint8_t FoamShade(std::uint8_t state, int above, int below, int left, int right, bool enclosed) const;
    void UpdatePowder(const Here& here, Cell cell);
    void ReportHeat(const Here& here);
    bool IsHeat(std::uint8_t material) const;
    // Diagonals below, then up to the material's spread on the given side and on the other side;
    // whether the cell moved.
    bool Slide(const Here& here, Cell cell, int side);
    // TryMove for a source already known to be loaded, not air and not yet moved this step.
    bool MoveTo(const Slot& from, Cell mover, const Slot& to);
    // MoveTo the cell (dx, dy) away from the one being updated.
    bool MoveBeside(const Here& here, Cell mover, int dx, int dy) {
        return MoveTo(here.self, mover, Beside(here, dx, dy));
    }
    void Put(const Slot& slot, Cell cell) const { slot.Put(cell, m_Traits); }
    // Swaps two cells, both taking the stamp.
    void Exchange(const Slot& from, Cell mover, const Slot& to, Cell target);

    ChunkNeighbourhood m_Near;      // chunks around the cell being updated
    MaterialValues m_Values;        // densities and spreads of this step
    const DisplacementTable* m_Displacement;  // the displacement rule for these densities
    const NamedMaterials m_Named;   // water, blast powder and the heat sources
    const WaterStyle m_Style;       // foam targets and speeds, as the step began
    const RawCellTraits* m_Traits;  // what a raw write needs of each material, current for the pass
    ExplosionSystem* m_Explosions;  // told of blast powder beside heat, when set
    std::uint8_t m_Stamp;           // this step's stamp
    bool m_LeftToRight;             // this step's row direction
    std::uint32_t m_RulesEpoch = 0; // number of the tables above, for resting rows
    bool m_SpanRests = false;       // every visit of the span so far stayed put
    std::uint64_t m_Restamped[4] = {};  // the span's liquids written back with the stamp
};

inline bool StepRules::Displaces(std::uint8_t mover, std::uint8_t target) const {
    return ((*m_Displacement)[mover][target >> 6] >> (target & 63)) & 1u;
}

inline int StepRules::FallDepth(const Here& here, std::uint8_t mover) const {
    const std::uint64_t* displaced = (*m_Displacement)[mover];  // the mover's row of the rule
    const auto displaces = [displaced](std::uint8_t target) { return ((displaced[target >> 6] >> (target & 63)) & 1u) != 0; };
    int fall = 0;
    if (here.interior) {
        // All five cells below lie in the same chunk: a column walk.
        const Cell* column = here.self.cells + here.self.index;
        while (fall < kMaxFall && displaces(column[(fall + 1) * WorldChunk::kSize].material)) ++fall;
        return fall;
    }
    while (fall < kMaxFall) {
        const Slot below = Beside(here, 0, fall + 1);
        if (!below.chunk || !displaces(below.Get().material)) break;
        ++fall;
    }
    return fall;
}

void StepRules::ScanChunk(WorldChunk& chunk, int lx0, int lx1, int ly0, int ly1) {
    // Rows 1 .. 250 between columns 5 and 250 read no other chunk: there a row may rest.
    const int spanFrom = std::max(lx0, kMaxSpread);
    const int spanTo = std::min(lx1, WorldChunk::kSize - 1 - kMaxSpread);
    RestingRows& resting = chunk.Resting();
    if (resting.spanFrom != spanFrom || resting.spanTo != spanTo || resting.rulesEpoch != m_RulesEpoch) {
        std::fill(std::begin(resting.rests), std::end(resting.rests), std::uint8_t{0});
        resting.spanFrom = spanFrom;
        resting.spanTo = spanTo;
        resting.rulesEpoch = m_RulesEpoch;
    }
    for (int ly = ly1; ly >= ly0; --ly) {
        if (ly < 1 || ly >= WorldChunk::kSize - kMaxFall || spanFrom > spanTo) {
            ScanRun(chunk, ly, lx0, lx1);
            continue;
        }
        // The span's turn comes between the two edges, in the row's direction.
        const int nearFrom = m_LeftToRight ? lx0 : spanTo + 1;
        const int nearTo = m_LeftToRight ? spanFrom - 1 : lx1;
        const int farFrom = m_LeftToRight ? spanTo + 1 : lx0;
        const int farTo = m_LeftToRight ? lx1 : spanFrom - 1;
        if (nearFrom <= nearTo) ScanRun(chunk, ly, nearFrom, nearTo);
        ScanSpan(chunk, resting, ly, spanFrom, spanTo);
        if (farFrom <= farTo) ScanRun(chunk, ly, farFrom, farTo);
    }
}

void StepRules::ScanSpan(WorldChunk& chunk, RestingRows& resting, int ly, int from, int to) {
    std::uint8_t& rests = resting.rests[ly + RestingRows::kPad];
    if (rests) {
        // Nothing within reach changed since the row last stayed put: it would again, and its
        // liquids would again be written back with the stamp alone.
        chunk.RestampRow(ly, resting.restamped[ly], m_Stamp);
        return;
    }
    // Set before the visits, so that any write within reach of the row clears it again.
    rests = 1;
    m_SpanRests = true;
    std::fill(std::begin(m_Restamped), std::end(m_Restamped), std::uint64_t{0});
    ScanRun(chunk, ly, from, to);
    if (rests && m_SpanRests) {
        std::copy(std::begin(m_Restamped), std::end(m_Restamped), std::begin(resting.restamped[ly]));
    } else {
        rests = 0;
    }
}

void StepRules::ScanRun(WorldChunk& chunk, int ly, int lx0, int lx1) {
    const int baseX = chunk.GetChunkX() * WorldChunk::kSize;
    const int baseY = chunk.GetChunkY() * WorldChunk::kSize;
    const Cell* cells = chunk.Cells();
    // The rules write into the array while the scan reads it, so each candidate is looked at again
    // when its turn comes. A cell that was not a candidate when its run began cannot become one:
    // every cell the rules write during a step carries the step's stamp, is air, or is the cell
    // being updated, which the scan has already passed.
    const bool interiorRow = Here::InteriorRow(ly);
    const auto visit = [&](int lx) {
        const int index = lx + ly * WorldChunk::kSize;
        const Cell& cell = cells[index];
        if (!s_Moves[cell.material]) return;
        if (cell.stamp == m_Stamp) {
            m_SpanRests = false;  // not looked at: nothing is known of what it would do
            return;
        }
        UpdateCell(Here(Slot{&chunk, cells, index}, baseX + lx, baseY + ly, interiorRow && Here::InteriorColumn(lx)), cell);
    };
    constexpr int kWords = WorldChunk::kSize / 64;
    // The run's candidates as bits, built without a branch per cell: air and solids are then
    // skipped a word at a time. The stamp is left to the visit, since nearly every cell moved
    // this step lies in a row already scanned.
    const Cell* row = cells + ly * WorldChunk::kSize;
    std::uint64_t candidates[kWords] = {};
    for (int word = lx0 >> 6; word <= lx1 >> 6; ++word) {
        const int from = std::max(lx0, word * 64);
        const int to = std::min(lx1, word * 64 + 63);
        // Built from the word's last cell down, one constant shift per cell.
        std::uint64_t acts = 0;
        for (int lx = to; lx >= from; --lx) acts = (acts << 1) | s_Moves[row[lx].material];
        candidates[word] = acts << (from & 63);
    }
    if (m_LeftToRight) {
        for (int word = lx0 >> 6; word <= lx1 >> 6; ++word) {
            for (std::uint64_t bits = candidates[word]; bits != 0; bits &= bits - 1) visit(word * 64 + std::countr_zero(bits));
        }
    } else {
        for (int word = lx1 >> 6; word >= lx0 >> 6; --word) {
            for (std::uint64_t bits = candidates[word]; bits != 0;) {
                const int bit = 63 - std::countl_zero(bits);
                bits &= ~(std::uint64_t{1} << bit);
                visit(word * 64 + bit);
            }
        }
    }
}

inline void StepRules::UpdateCell(const Here& here, Cell cell) {
    switch (s_Rules[cell.material]) {
    case kRuleLiquid:
        UpdateLiquid(here, cell);
        return;
    case kRulePowder:
        UpdatePowder(here, cell);
        return;
    case kRuleExhaust:
        UpdateExhaust(here, cell);
        return;
    case kRuleFuel:
        if (TouchesFlame(here)) {
            Put(here.self, {kExhaust, kFuelBurnTime, cell.structure, m_Stamp});
        } else if (CategoryOf(cell.material) == kLiquid) {
            UpdateLiquid(here, cell);
        } else if (CategoryOf(cell.material) == kPowder) {
            UpdatePowder(here, cell);
        }
        return;
    case kRuleNone:
        return;  // gas and solid cells stay where they are
    }
}

void StepRules::UpdateExhaust(const Here& here, Cell cell) {
    if (cell.health <= 1) {
        Put(here.self, {kAir, 0, cell.structure, cell.stamp});
        return;
    }
    const auto life = static_cast<std::uint8_t>(cell.health - 1);
    Put(here.self, {kExhaust, life, cell.structure, m_Stamp});

    int dx = 0, dy = 0;
    switch (DriftDirection(here.x, here.y, m_Stamp)) {
    case 0: dy = -1; break;
    case 1: dy = 1; break;
    case 2: dx = -1; break;
    default: dx = 1; break;
    }
    const Slot to = Beside(here, dx, dy);
    if (!to.chunk) return;  // the exhaust cannot be written there: it stays
    const Cell target = to.Get();
    if (target.material != kAir) return;
    Put(to, {kExhaust, life, target.structure, m_Stamp});
    Put(here.self, {kAir, 0, cell.structure, m_Stamp});
    ShareModified(*here.self.chunk, *to.chunk);
}

bool StepRules::TouchesFlame(const Here& here) const {
    const int offsets[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};  // below, above, right, left
    for (const auto& offset : offsets) {
        const Slot slot = Beside(here, offset[0], offset[1]);
        if (!slot.chunk) continue;
        const std::uint8_t material = slot.Get().material;
        if (material == kExhaust || material == kFlame) return true;
    }
    return false;
}

inline void StepRules::UpdateLiquid(const Here& here, Cell cell) {
    const int below = CategoryBeside(here, 0, 1);
    const int left = CategoryBeside(here, -1, 0);
    const int right = CategoryBeside(here, 1, 0);
    bool reshaded = false;
    if (m_Named.water != kAir && cell.material == m_Named.water) {
        const bool enclosed = below != kGas && left != kGas && right != kGas;
        const std::uint8_t state = FoamShade(cell.health, CategoryBeside(here, 0, -1), below, left, right, enclosed);
        if (enclosed) {
            Restamp(here, {cell.material, state, cell.structure, cell.stamp});
            return;  // held on three sides: it only foams (a changed shade is a write that unsettles)
        }
        // The new shade goes with the water wherever it moves; it is written in place (stamp
        // unchanged) only when the water stays, so a moving cell is painted once.
        reshaded = state != cell.health;
        cell.health = state;
    } else if (HoldsLiquid(below) && HoldsLiquid(left) && HoldsLiquid(right)) {
        Restamp(here, cell);
        return;  // settled
    }
    if (MoveBeside(here, cell, 0, 1) || Slide(here, cell, m_LeftToRight ? -1 : 1)) return;
    if (reshaded) {
        Put(here.self, cell);
    } else {
        m_SpanRests = false;  // stayed without taking the stamp: a resting row could not say so
    }
}

inline std::uint8_t StepRules::FoamShade(std::uint8_t state, int above, int below, int left, int right, bool enclosed) const {
    const bool ocean = (state & kOceanWaterBit) != 0;
    int target = kInteriorShade;
    if (above == kGas) {
        target = ocean ? m_Style.seaSurfaceFoam : m_Style.freshSurfaceFoam;
    } else if (IsPowderOrSolid(below) || IsPowderOrSolid(left) || IsPowderOrSolid(right)) {
        target = m_Style.contactFoam;
    }
    if (!enclosed) target += m_Style.churnBoost;
    // The tuning panel may set any byte; only seven bits are shade.
    target = std::min(target, static_cast<int>(kWaterShadeMask));
    int shade = state & kWaterShadeMask;
    if (shade < target) {
        shade = std::min(shade + m_Style.foamAttackPerTick, target);
    } else if (shade > target) {
        shade = std::max(shade - m_Style.foamDecayPerTick, target);
    }
    return static_cast<std::uint8_t>(shade | (state & kOceanWaterBit));
}

inline void StepRules::UpdatePowder(const Here& here, Cell cell) {
    if (m_Named.blastPowder != kAir && cell.material == m_Named.blastPowder) {
        m_SpanRests = false;  // it may be reported every step, which a resting row would skip
        if (m_Explosions) ReportHeat(here);
    }

    // It falls through everything it may displace, up to five cells, and swaps with the last.
    if (const int fall = FallDepth(here, cell.material); fall > 0) {
        const Slot landing = Beside(here, 0, fall);
        Exchange(here.self, cell, landing, landing.Get());
        return;
    }
    // Neighbouring powder columns lean opposite ways, and each column alternates every step.
    const bool oddColumn = (here.x & 1) != 0;
    Slide(here, cell, m_LeftToRight == oddColumn ? -1 : 1);
}

void StepRules::ReportHeat(const Here& here) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const Slot slot = Beside(here, dx, dy);
            if (slot.chunk && IsHeat(slot.Get().material)) {
                m_Explosions->QueueIgnition(here.x, here.y);
                return;
            }
        }
    }
}

bool StepRules::IsHeat(std::uint8_t material) const {
    if (material == kAir) return false;  // a heat source missing from the table resolved to air
    return material == m_Named.fire || material == m_Named.alienLava || material == m_Named.magma ||
           material == m_Named.torch;
}

inline bool StepRules::Slide(const Here& here, Cell cell, int side) {
    if (MoveBeside(here, cell, side, 1) || MoveBeside(here, cell, -side, 1)) return true;
    const int reach = m_Values.spread[cell.material];
    // A sideways move jumps over whatever it cannot displace; only a solid cell blocks the way.
    for (const int direction : {side, -side}) {
        for (int i = 1; i <= reach; ++i) {
            const Slot to = Beside(here, i * direction, 0);
            if (!to.chunk) continue;  // reads as gas, but the mover cannot be written there
            const Cell target = to.Get();
            if (Displaces(cell.material, target.material)) {
                Exchange(here.self, cell, to, target);
                return true;
            }
            if (CategoryOf(target.material) == kSolid) break;
        }
    }
    return false;
}

bool StepRules::TryMove(int fromX, int fromY, int toX, int toY) {
    const Slot from = At(fromX, fromY);
    if (!from.chunk) return false;
    const Cell mover = from.Get();
    if (mover.material == kAir || mover.stamp == m_Stamp) return false;
    return MoveTo(from, mover, At(toX, toY));
}

inline bool StepRules::MoveTo(const Slot& from, Cell mover, const Slot& to) {
    // A cell of a chunk that is not loaded reads as air, but nothing can be written there: moving
    // into it would destroy the mover.
    if (!to.chunk) return false;
    const Cell target = to.Get();
    if (!Displaces(mover.material, target.material)) return false;
    Exchange(from, mover, to, target);
    return true;
}

inline void StepRules::Exchange(const Slot& from, Cell mover, const Slot& to, Cell target) {
    mover.stamp = m_Stamp;
    target.stamp = m_Stamp;
    Put(to, mover);
    Put(from, target);
    ShareModified(*from.chunk, *to.chunk);
}

// The soil roles of the growth pass.
enum class SoilRole : std::uint8_t { None, Source, WetSoil, Crop };

struct SoilTable {
    std::array<SoilRole, 256> roles{};
};

const SoilTable& Soil() {
    static const SoilTable table = [] {
        SoilTable t;
        t.roles[kWetSoil] = SoilRole::WetSoil;
        for (const std::uint8_t crop : {kSeedling, kYoungCrop, kGrowingCrop}) t.roles[crop] = SoilRole::Crop;
        // Sources last: a material that is both a source and a growth stage acts as a source.
        const std::uint8_t fertileAsh = MaterialDatabase::FindIdByName("fertile_ash");
        t.roles[kSourceLow] = SoilRole::Source;
        t.roles[kSourceHigh] = SoilRole::Source;
        if (fertileAsh != kAir) t.roles[fertileAsh] = SoilRole::Source;
        return t;
    }();
    return table;
}

// A growth stage's next stage and the salt of its chance.
struct CropStage {
    std::uint8_t next;
    std::uint32_t salt;
};

CropStage NextStage(std::uint8_t stage) {
    switch (stage) {
    case kSeedling: return {kYoungCrop, 11357u};
    case kYoungCrop: return {kGrowingCrop, 15983u};
    default: return {kRipeCrop, 20353u};
    }
}

constexpr std::uint32_t kSproutSalt = 6731u;

// A fresh cell of a growth material: base health, no structure, no stamp.
Cell Fresh(std::uint8_t material) {
    return {material, MaterialDatabase::Get(material).baseHealth, 0, 0};
}

void GrowChunk(ChunkNeighbourhood& near, WorldChunk& chunk, std::uint16_t steps) {
    const SoilTable& soil = Soil();
    const RawCellTraits* traits = RawCellColors::Traits();
    const int baseX = chunk.GetChunkX() * WorldChunk::kSize;
    const int baseY = chunk.GetChunkY() * WorldChunk::kSize;
    const Cell* cells = chunk.Cells();
    const auto at = [&near](int x, int y) { return SlotIn(near.Find(x, y), ChunkNeighbourhood::IndexOf(x, y)); };
    const auto roleBits = [&soil, cells](int i) { return static_cast<unsigned>(soil.roles[cells[i].material]); };
    for (int i = 0; i < WorldChunk::kCellCount; ++i) {
        // Nearly every cell has no role: four at a time are passed over while none of them has
        // one. A cell that acts writes itself, cells already passed, or later ones; a later one is
        // read again when its group's or its own turn comes, so the pass still sees every change.
        if ((i & 3) == 0 && (roleBits(i) | roleBits(i + 1) | roleBits(i + 2) | roleBits(i + 3)) == 0) {
            i += 3;
            continue;
        }
        const std::uint8_t material = cells[i].material;
        const SoilRole role = soil.roles[material];
        if (role == SoilRole::None) continue;
        const int x = baseX + (i & (WorldChunk::kSize - 1));
        const int y = baseY + (i >> 8);
        const Slot self{&chunk, cells, i};
        switch (role) {
        case SoilRole::Source: {
            const int offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // left, right, above, below
            for (const auto& offset : offsets) {
                const Slot next = at(x + offset[0], y + offset[1]);
                if (!next.chunk) continue;
                const Cell dry = next.Get();
                if (dry.material != kSoil && dry.material != kSoilToo) continue;
                next.Put({kWetSoil, MaterialDatabase::Get(kWetSoil).baseHealth, dry.structure, dry.stamp}, traits);
            }
            break;
        }
        case SoilRole::WetSoil: {
            const Slot above = at(x, y - 1);
            if (above.chunk && above.Get().material == kAir && GrowthChance(steps, x, y, kSproutSalt)) above.Put(Fresh(kSeedling), traits);
            break;
        }
        case SoilRole::Crop: {
            const CropStage stage = NextStage(material);
            if (GrowthChance(steps, x, y, stage.salt)) self.Put(Fresh(stage.next), traits);
            break;
        }
        case SoilRole::None:
            break;
        }
    }
}

// The number of the tables the rules of a step read (densities, spreads, the foam settings and
// what a raw write keeps of each material), new whenever one of them changed since the last step:
// a row found at rest under other tables might not be at rest under these.
std::uint32_t RulesEpoch(const StepRules& rules) {
    struct Tables {
        float density[256];
        int spread[256];
        std::uint8_t foam[6];
        std::uint8_t flags[256];
        std::uint8_t baseHealth[256];
    };
    static Tables last;
    static std::uint32_t epoch = 0;
    Tables now;
    std::copy(std::begin(rules.Values().density), std::end(rules.Values().density), std::begin(now.density));
    std::copy(std::begin(rules.Values().spread), std::end(rules.Values().spread), std::begin(now.spread));
    const WaterStyle& style = rules.Style();
    const std::uint8_t foam[6] = {style.seaSurfaceFoam, style.freshSurfaceFoam, style.contactFoam,
                                  style.churnBoost, style.foamAttackPerTick, style.foamDecayPerTick};
    std::copy(std::begin(foam), std::end(foam), std::begin(now.foam));
    for (int id = 0; id < 256; ++id) {
        now.flags[id] = rules.TraitsOf()[id].flags;
        now.baseHealth[id] = rules.TraitsOf()[id].baseHealth;
    }
    const auto same = [](const auto& a, const auto& b) { return std::equal(std::begin(a), std::end(a), std::begin(b)); };
    if (epoch == 0 || !same(now.density, last.density) || !same(now.spread, last.spread) || !same(now.foam, last.foam) ||
        !same(now.flags, last.flags) || !same(now.baseHealth, last.baseHealth)) {
        last = now;
        ++epoch;
    }
    return epoch;
}

// The window's centre cell; held far from the int limits so that the window arithmetic cannot wrap.
int WindowCentre(float v) {
    constexpr int kLimit = 1 << 30;
    return std::clamp(FloorToInt(v), -kLimit, kLimit);
}

} // namespace

void CellSimulation::Step(World& world, float centreX, float centreY, float dt) {
    EnsureCategoryCache();
    if (!std::isfinite(dt)) dt = 0.0f;
    float sum = m_Accumulator + dt;
    // One step per call at most, and at most 0.1 s of backlog: a slow frame slows the world down
    // instead of making the next frames slower still.
    if (sum > 0.10000001f) {
        sum = kMaxBacklog;
    } else if (sum < kStepSeconds) {
        m_Accumulator = sum;
        return;
    }
    m_Accumulator = sum - kStepSeconds;
    m_FrameStamp = static_cast<std::uint8_t>(m_FrameStamp % 255 + 1);
    ++m_StepCount;
    m_ScanLeftToRight = !m_ScanLeftToRight;

    const int x = WindowCentre(centreX);
    const int y = WindowCentre(centreY);
    ScanWindow(world, x, y);
    if (m_StepCount % kSoilInterval == 0) GrowSoil(world, x - kHalfWindow, x + kHalfWindow, y - kHalfWindow, y + kHalfWindow);
}

void CellSimulation::ScanWindow(World& world, int x, int y) {
    const int x0 = x - kHalfWindow, x1 = x + kHalfWindow;
    const int y0 = y - kHalfWindow, y1 = y + kHalfWindow;
    const ChunkStore& store = world.Chunks();
    StepRules rules(store, m_FrameStamp, m_ScanLeftToRight, m_Explosions);
    rules.SetRulesEpoch(RulesEpoch(rules));
    // Bottom chunk row first, and each chunk's rows from the bottom up: a falling cell is moved
    // before the cell above it looks at the space it leaves.
    for (int cy = y1 >> 8; cy >= y0 >> 8; --cy) {
        for (int cx = x0 >> 8; cx <= x1 >> 8; ++cx) {
            WorldChunk* chunk = store.FindChunk(cx, cy);
            if (!chunk || !chunk->IsActive()) continue;
            rules.Bind(cx, cy);
            const int baseX = cx * WorldChunk::kSize;
            const int baseY = cy * WorldChunk::kSize;
            rules.ScanChunk(*chunk, std::max(x0 - baseX, 0), std::min(x1 - baseX, WorldChunk::kSize - 1),
                            std::max(y0 - baseY, 0), std::min(y1 - baseY, WorldChunk::kSize - 1));
        }
    }
}

void CellSimulation::UpdateCell(World& world, int x, int y) {
    EnsureCategoryCache();
    StepRules rules(world.Chunks(), m_FrameStamp, m_ScanLeftToRight, m_Explosions);
    rules.Bind(x >> 8, y >> 8);
    rules.UpdateCell(x, y);
}

bool CellSimulation::TryMove(World& world, int fromX, int fromY, int toX, int toY) {
    EnsureCategoryCache();
    StepRules rules(world.Chunks(), m_FrameStamp, m_ScanLeftToRight, m_Explosions);
    rules.Bind(fromX >> 8, fromY >> 8);
    return rules.TryMove(fromX, fromY, toX, toY);
}

bool CellSimulation::CanDisplace(std::uint8_t mover, std::uint8_t target) {
    EnsureCategoryCache();
    return DisplacesBy(mover, target, [](std::uint8_t id) { return MaterialDatabase::Get(id).density; });
}

void CellSimulation::GrowSoil(World& world, int x0, int x1, int y0, int y1) {
    EnsureCategoryCache();
    const ChunkStore& store = world.Chunks();
    ChunkNeighbourhood near(store);
    for (int cy = (y0 >> 8) - 1; cy <= (y1 >> 8) + 1; ++cy) {
        for (int cx = (x0 >> 8) - 1; cx <= (x1 >> 8) + 1; ++cx) {
            WorldChunk* chunk = store.FindChunk(cx, cy);
            if (!chunk) continue;  // asleep or not, every loaded chunk grows
            near.Bind(cx, cy);
            GrowChunk(near, *chunk, m_StepCount);
        }
    }
}
