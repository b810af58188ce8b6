// TipsAndFacts: the table and the fact line.
#include "ui/TipsAndFacts.h"

namespace {

// The order is fixed: tips at 0 .. 9, facts at 10 .. 21. LoadingTip and MenuFact index by that
// layout, and the array size is kTipCount + kFactCount.
const char* const kEntries[TipsAndFacts::kTipCount + TipsAndFacts::kFactCount] = {
    // Loading tips.
    "Dig deeper to find rare ores...",
    "Craft a Copper Pickaxe to mine iron!",
    "Explore different biomes for unique materials.",
    "Watch out for scorpions in the desert!",
    "Build a glider to soar above the clouds.",
    "The void awaits above the stars...",
    "Press [C] to open the crafting menu anywhere.",
    "Mushroom biomes have unique spore blocks!",
    "Volcanic biomes are rich in iron and coal.",
    "Coral shallows hide colorful treasures.",
    // Menu facts.
    "This menu is not a picture - it is a real simulated world, pixel by pixel.",
    "Every world grows from one 64-bit seed: same seed, same mountains, forever.",
    "Terrain is layered noise octaves - big waves make hills, tiny waves make bumps.",
    "Caves are dug by invisible worms that wander the stone, steered by noise.",
    "Every grain of sand runs the same rule: check below, then the diagonals.",
    "The world updates in 256x256 chunks - and chunks go to sleep when nothing moves.",
    "Biomes are picked by ultra-slow noise: one wave stretches over 1000 pixels wide.",
    "Ocean floors follow a smoothstep curve - the beach glides gently into the abyss.",
    "The backdrop is 3 layers scrolling at different speeds - that is all depth is.",
    "Randomness here is repeatable: the Pcg32 generator rolls the same dice per seed.",
    "The ZERIVAN letters are stamped into the world as crystal - you can dig them.",
    "Water finds its level with no equations - each drop just slides until it rests.",
};

constexpr ImU32 kFactShadow = IM_COL32(0, 0, 0, 200);
constexpr ImU32 kFactColour = IM_COL32(0, 255, 204, 200);
// A fraction of the frame height, measured from the frame's top edge.
constexpr float kFactLineY = 0.92f;  // of the frame height: below the panel, above the frame's edge

} // namespace

namespace TipsAndFacts {

const char* Entry(int index) {
    // Out-of-range indices give "" rather than null, so the result can always be drawn.
    if (index < 0 || index >= kTipCount + kFactCount) return "";
    return kEntries[index];
}

const char* LoadingTip(std::uint64_t ticksMs) {
    // Picked by the millisecond count modulo 10: 12345 ms gives tip 5.
    return kEntries[ticksMs % kTipCount];
}

const char* MenuFact(std::uint64_t ticksMs) {
    // Changes every 9000 ms and repeats after 12 facts, or 108 s. At 20000 ms, 20000 / 9000 = 2,
    // giving entry 12.
    return kEntries[kTipCount + (ticksMs / kFactPeriodMs) % kFactCount];
}

} // namespace TipsAndFacts

void DrawMenuFactLine(ImDrawList* drawList, float centreX, float offY, float frameHeight, std::uint64_t ticksMs) {
    // A null draw list draws nothing.
    if (!drawList) return;
    const char* fact = TipsAndFacts::MenuFact(ticksMs);
    const ImVec2 size = ImGui::CalcTextSize(fact);
    const float x = centreX - size.x * 0.5f;
    // The line is vertically centred at 92% of the frame. For offY 0 and a frame height of 1080,
    // the centre lands at 993.6.
    const float y = offY + kFactLineY * frameHeight - size.y * 0.5f;
    // The shadow is drawn first, 2 pixels right and down, so the fact text covers it.
    drawList->AddText(ImVec2(x + 2.0f, y + 2.0f), kFactShadow, fact);
    drawList->AddText(ImVec2(x, y), kFactColour, fact);
}
