// DevConsole: parsing a submitted line and running the thirty commands.
//
// Every command answers in the history: green for done and information, red for usage errors,
// refusals and missing systems. Nothing here throws: numbers are read by DevConsoleNumbers, whose
// readers report failure instead.
#include "editor/DevConsole.h"

#include "editor/DevConsoleArguments.h"
#include "editor/DevConsoleNumbers.h"
#include "gameplay/CraftingSystem.h"
#include "render/DayNightCycle.h"
#include "gameplay/Inventory.h"
#include "gameplay/ItemRegistry.h"
#include "gameplay/Player.h"
#include "world/ExplosionSystem.h"
#include "world/MaterialDatabase.h"
#include "world/PhysicsBodySystem.h"
#include "world/World.h"
#include "worldgen/CaveWorldGenerator.h"
#include "worldgen/WorldGenSettings.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>

using namespace DevConsoleNumbers;

// The words after the command word, and the systems to act on.
struct DevConsole::Args {
    // A reference into the vector that ExecuteCommand builds, so an Args must not outlive that
    // call.
    const std::vector<std::string>& words;  // words[0] is the command word
    const DevConsoleTargets& targets;

    // ExecuteCommand returns before building Args when there are no words, so this subtraction
    // never wraps.
    std::size_t Count() const { return words.size() - 1; }
    // Shifted by one, so args[0] is the first argument after the command word.
    const std::string& operator[](std::size_t i) const { return words[i + 1]; }
    // A copy without the command word, in the shape the DevConsoleArguments readers expect.
    std::vector<std::string> List() const { return {words.begin() + 1, words.end()}; }
    // The arguments from index `from` on, joined with single spaces.
    std::string Joined(std::size_t from = 0) const {
        std::string text;
        // Starts after the command word. For example, words {"unlock","iron","pick"} give "iron
        // pick" from 0 and "pick" from 1.
        for (std::size_t i = from + 1; i < words.size(); ++i) {
            if (!text.empty()) text += ' ';
            text += words[i];
        }
        return text;
    }
};

namespace {

// Item ids of the travel gear and its supplies.
constexpr std::uint8_t kGlider = 135;
constexpr std::uint8_t kRocketSled = 138;
constexpr std::uint8_t kFuelCanister = 145;
constexpr std::uint8_t kJetpack = 146;
constexpr std::uint8_t kOxygenTank = 147;
constexpr std::uint8_t kRocket = 148;
constexpr float kFullTank = 100.0f;            // a travel item's durability is its fuel, 0 .. 100
constexpr std::int32_t kInfiniteUnits = 99999; // "/infinite" stacks ignore the stack limit
constexpr int kMaterialsPerPage = 30;          // one bag
constexpr float kPixelsPerMetre = 60.0f;       // distances shown to the player
constexpr float kSpaceY = -400.0f;             // "/space" puts the player this high
// A teleport beyond this many cells from the origin would leave the float grid the world is drawn
// on; such coordinates are refused like unreadable ones.
constexpr float kTeleportLimit = 1.0e6f;
constexpr std::size_t kBossLineBytes = 112;    // a Keeper's line is cut to this many bytes
constexpr int kScanLinesShown = 6;

// Help appends these in this order as green lines; the order is independent of kCommands.
constexpr const char* kHelpLines[] = {
    "/give <item> [n]    \xE2\x80\x94 CHEAT: any item by name or id",
    "/horde [n] [tier]   \xE2\x80\x94 CHEAT: slime pack at player (20, t3)",
    "/bats [n]           \xE2\x80\x94 CHEAT: bat colony overhead (12 + boss)",
    "/infinite <name>    \xE2\x80\x94 add 99999 of material",
    "/infinite materials [page] \xE2\x80\x94 load 30 materials/page (clears inv)",
    "/unlock <name>|all|none \xE2\x80\x94 QA: bypass recipe tier gate",
    "/mode superman      \xE2\x80\x94 noclip free-flight",
    "/mode normal        \xE2\x80\x94 restore physics",
    "/normal             \xE2\x80\x94 master reset: clear reveal + superman",
    "/heal               \xE2\x80\x94 full HP",
    "/time day|night|dawn|dusk|<0..1> \xE2\x80\x94 set time of day",
    "/seed               \xE2\x80\x94 print this world's generation seed",
    "/tp <x> <y>         \xE2\x80\x94 teleport",
    "/boss [list|next|<name>] \xE2\x80\x94 QA: visit the Keepers",
    "/scan [range_m]     \xE2\x80\x94 QA: list space contacts (radar truth)",
    "/slay <name|nearest|all> \xE2\x80\x94 QA: fell a Keeper (real death + amulet)",
    "/vehicles           \xE2\x80\x94 CHEAT: give all vehicles + fuel",
    "/rocket             \xE2\x80\x94 CHEAT: give + equip Rocket",
    "/fuel               \xE2\x80\x94 CHEAT: refuel current vehicle",
    "/oxygen             \xE2\x80\x94 CHEAT: give 10 Oxygen Tanks",
    "/space              \xE2\x80\x94 CHEAT: teleport to space (y=-400)",
    "/boom [radius]        \xE2\x80\x94 CHEAT: explosion at cursor",
    "/body <w> <h> <material> \xE2\x80\x94 CHEAT: spawn falling slab",
    "/meteor             \xE2\x80\x94 CHEAT: meteor strike near player",
    "/swarm              \xE2\x80\x94 CHEAT: trigger a swarm hunt now",
    "/erupt              \xE2\x80\x94 CHEAT: wake the Great Volcano (30s ramp)",
    "/clear              \xE2\x80\x94 clear history",
    "/ftue               \xE2\x80\x94 CHEAT: re-arm the first-run tutorial",
    "/biomescale [mult]  \xE2\x80\x94 CHEAT: biomes mult-x wider on NEW worlds",
    "/postfx             \xE2\x80\x94 toggle the post-processing tuning panel",
    "/reveal             \xE2\x80\x94 CHEAT: full visibility (fog + darkness off)",
};

#if defined(__GNUC__)
// Lets GCC and Clang check each call's arguments against its format string at compile time.
__attribute__((format(printf, 1, 2)))
#endif
std::string Format(const char* format, ...) {
    // vsnprintf cuts longer output to 255 bytes and always terminates it, so the returned string
    // is at most that long.
    char text[256];
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof(text), format, values);
    va_end(values);
    return text;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A material id the table defines (ids it does not define read as "Unknown" records).
bool IsDefinedMaterial(std::uint8_t id) {
    // Rejects id 0, records whose own id differs from the one asked for, and empty or "air" names.
    return id != 0 && MaterialDatabase::Get(id).id == id && !MaterialDatabase::Get(id).name.empty() &&
           MaterialDatabase::Get(id).name != "air";
}

// An id that names something the bag can hold: a defined material or an item of the item table.
bool IsGivable(std::uint8_t id) {
    // Ids below kFirstItemId are materials; the rest go to the item table, whose record must carry
    // the same id and a name.
    if (id == 0) return false;
    if (id < ItemRegistry::kFirstItemId) return IsDefinedMaterial(id);
    const ItemInfo& info = ItemRegistry::GetItemInfo(id);
    return info.id == id && !info.name.empty();
}

// The id of the item whose display name, lower-cased, equals text or text with "_" for spaces.
int FindItemByName(const std::string& text) {
    std::string underscored = text;
    std::replace(underscored.begin(), underscored.end(), ' ', '_');
    // Walks every id from 1 to 255 in ascending order, so the lowest matching id wins. The text
    // arrives lower-cased from ExecuteCommand, so "liquid pump" matches a name that reads
    // "liquid_pump" or "liquid pump".
    for (int id = 1; id <= 255; ++id) {
        const auto item = static_cast<std::uint8_t>(id);
        if (!IsGivable(item)) continue;
        const std::string name = ToLowerCopy(ItemRegistry::GetItemInfo(item).name);
        if (name == text || name == underscored) return id;
    }
    return 0;
}

// The first directory entry whose lower-cased name contains the word, or null.
BossDirectoryEntry* FindKeeper(BossDirectory& directory, const std::string& word) {
    // Matches substrings in directory order, so a short word takes the first Keeper whose name
    // contains it. The word is already lower-cased by ExecuteCommand.
    for (BossDirectoryEntry& entry : directory) {
        if (ToLowerCopy(entry.name).find(word) != std::string::npos) return &entry;
    }
    return nullptr;
}

const char* SpaceBodyName(const SpaceBody& body) {
    static constexpr const char* kIslands[] = {"Meteorite Island", "Crystal Island", "Dark Matter Island",
                                               "Void Island"};
    // Kind 1 always reads as the star. Any other body is named by tier, clamped so that an
    // out-of-range tier still picks one of the four names.
    if (body.kind == 1) return "Plasma Star";
    return kIslands[std::clamp(body.tier, 0, 3)];
}

// Unwired targets are skipped, so commands can clear flags that the Application never set.
void SetFlag(bool* flag, bool value) {
    if (flag) *flag = value;
}

} // namespace

// The command words in the order they are compared.
const DevConsole::CommandEntry DevConsole::kCommands[] = {
    {"help", &DevConsole::Help},         {"biomescale", &DevConsole::BiomeScale},
    {"clear", &DevConsole::Clear},       {"ftue", &DevConsole::Ftue},
    {"heal", &DevConsole::Heal},         {"tp", &DevConsole::Teleport},
    {"postfx", &DevConsole::PostFx},     {"reveal", &DevConsole::Reveal},
    {"boss", &DevConsole::Boss},         {"seed", &DevConsole::Seed},
    {"time", &DevConsole::Time},         {"mode", &DevConsole::Mode},
    {"normal", &DevConsole::Normal},     {"infinite", &DevConsole::Infinite},
    {"give", &DevConsole::Give},         {"horde", &DevConsole::Horde},
    {"bats", &DevConsole::Bats},         {"unlock", &DevConsole::Unlock},
    {"vehicles", &DevConsole::Vehicles}, {"rocket", &DevConsole::Rocket},
    {"oxygen", &DevConsole::Oxygen},     {"slay", &DevConsole::Slay},
    {"scan", &DevConsole::Scan},         {"space", &DevConsole::Space},
    {"fuel", &DevConsole::Fuel},         {"boom", &DevConsole::Boom},
    {"meteor", &DevConsole::Meteor},     {"swarm", &DevConsole::Swarm},
    {"erupt", &DevConsole::Erupt},       {"body", &DevConsole::Body},
};

// A leading "/" is stripped, the rest lower-cased and split, and kCommands is searched in order
// for the first word. For example, "/Give Iron_Ore 5" becomes {"give","iron_ore","5"} and runs
// Give. A word in no entry gets a red line.
void DevConsole::ExecuteCommand(const std::string& line, const DevConsoleTargets& targets) {
    // The whole line is lower-cased: command words and arguments alike.
    const std::string text = ToLowerCopy(!line.empty() && line[0] == '/' ? line.substr(1) : line);
    const std::vector<std::string> words = Tokenize(text);
    if (words.empty()) return;
    const Args args{words, targets};
    for (const CommandEntry& command : kCommands) {
        if (words[0] == command.word) {
            (this->*command.run)(args);
            return;
        }
    }
    AddLog("Unknown command: /" + words[0] + "  (type /help)", false);
}

void DevConsole::ReportNotAdded(std::int32_t notAdded) {
    // Zero or fewer adds nothing, so callers pass the Add result without checking it.
    if (notAdded > 0) AddLog(Format("Inventory full \xE2\x80\x94 %d not added.", notAdded), false);
}

// ---------------------------------------------------------------------------------------------
// The console itself and the world settings
// ---------------------------------------------------------------------------------------------

void DevConsole::Help(const Args&) {
    // The echoed command goes to the top of the view, so the help reads from its start.
    m_ScrollToLine = m_History.empty() ? 0 : static_cast<int>(m_History.size()) - 1;
    // Submit echoed the command just before this, so the index set above points at the echo. When
    // the history is at its cap, each AddLog here drops the oldest line and moves that index down
    // with it.
    for (const char* line : kHelpLines) AddLog(line, true);
}

void DevConsole::Clear(const Args&) {
    // The scroll target is reset too, so no index into the emptied history survives.
    m_History.clear();
    m_ScrollToLine = -1;
}

void DevConsole::BiomeScale(const Args& args) {
    const WorldGenSettings* settings = args.targets.worldGenSettings;
    if (!settings) {
        AddLog("World settings not available.", false);
        return;
    }
    if (args.Count() == 0) {
        AddLog("Usage: /biomescale <mult>   (1 = default scale)", false);
        AddLog(Format("Current biomeNoiseFreq: %.6f", static_cast<double>(settings->biomeNoiseFreq)), true);
        return;
    }
    float multiplier = 0.0f;
    if (!StrictFloat(args[0], multiplier)) {
        AddLog("Bad number: " + args[0], false);
        return;
    }
    // The range bounds the new-world frequency between 0.0008/50 = 0.000016 and 0.0008/0.1 =
    // 0.008.
    if (multiplier < 0.1f || multiplier > 50.0f) {
        AddLog("Mult must be between 0.1 and 50.", false);
        return;
    }
    // Kept for the next new world only: the running world's chunks were made with its own scale,
    // and its saves must keep recording that one.
    m_NewWorldBiomeFrequency = kDefaultBiomeScaleFrequency / multiplier;
    // For example, "/biomescale 2" stores 0.0004, which ApplyNewWorldSettings uses because it is
    // above zero. The message repeats the word as typed.
    AddLog(Format("Biome scale x%s  (freq %.6f).", args[0].c_str(), static_cast<double>(m_NewWorldBiomeFrequency)),
           true);
    AddLog("Takes effect on NEWLY generated worlds (Quick Play).", true);
    AddLog("Current world keeps its own layout; each save remembers its scale.", true);
}

void DevConsole::Seed(const Args& args) {
    const WorldGenSettings* settings = args.targets.worldGenSettings;
    if (!settings) {
        AddLog("World settings not available.", false);
        return;
    }
    const std::string seed = std::to_string(settings->seed);
    // In SDL3 this returns false when the clipboard could not be set, and the line then says so.
    const bool copied = SDL_SetClipboardText(seed.c_str());
    AddLog("World seed: " + seed + (copied ? "   (copied to clipboard)" : "   (clipboard unavailable)"), true);
}

void DevConsole::PostFx(const Args&) {
    if (!m_PostFxPanelFlag) {
        AddLog("PostFX panel not wired.", false);
        return;
    }
    *m_PostFxPanelFlag = !*m_PostFxPanelFlag;
    AddLog(*m_PostFxPanelFlag ? "PostFX panel ON." : "PostFX panel off.", true);
}

void DevConsole::Reveal(const Args&) {
    if (!m_RevealFlag) {
        AddLog("Reveal not wired.", false);
        return;
    }
    *m_RevealFlag = !*m_RevealFlag;
    AddLog(*m_RevealFlag ? "Reveal ON \xE2\x80\x94 all is seen." : "Reveal off.", true);
}

void DevConsole::Mode(const Args& args) {
    if (args.Count() == 0) {
        AddLog("Usage: /mode superman|normal", false);
        return;
    }
    Player& player = *args.targets.player;
    if (args[0] == "superman") {
        *args.targets.flyMode = true;
        // Velocity is zeroed and onGround cleared, so flight starts from rest and not from a fall
        // or a jump.
        player.vx = 0.0f;
        player.vy = 0.0f;
        player.onGround = false;
        AddLog("Superman mode ON  \xE2\x80\x94 WASD to fly.", true);
    } else if (args[0] == "normal") {
        *args.targets.flyMode = false;
        AddLog("Superman mode OFF \xE2\x80\x94 physics restored.", true);
    } else {
        AddLog("Unknown mode: " + args[0], false);
    }
}

void DevConsole::Normal(const Args& args) {
    // Reveal is cleared only when wired; superman mode is always switched off.
    SetFlag(m_RevealFlag, false);
    *args.targets.flyMode = false;
    AddLog("Back to normal \xE2\x80\x94 cheats cleared.", true);
}

// ---------------------------------------------------------------------------------------------
// The player: health and teleports
// ---------------------------------------------------------------------------------------------

void DevConsole::Heal(const Args& args) {
    Player& player = *args.targets.player;
    // Full health includes the bonus. Clearing dead and the invulnerability timer brings a dead
    // player back at once.
    player.hp = 100 + player.maxHpBonus;
    player.dead = false;
    player.invulnerableTimer = 0.0f;
    AddLog("Player healed to 100 HP.", true);
}

void DevConsole::Teleport(const Args& args) {
    if (args.Count() < 2) {
        AddLog("Usage: /tp <x> <y>", false);
        return;
    }
    float x = 0.0f, y = 0.0f;
    // Both words must read strictly as numbers within ±kTeleportLimit. For example, "/tp 100 -50"
    // moves the player, while "/tp 3000000 0" or "/tp a 5" are refused.
    if (!StrictFloat(args[0], x) || !StrictFloat(args[1], y) || std::fabs(x) > kTeleportLimit ||
        std::fabs(y) > kTeleportLimit) {
        AddLog("Invalid coordinates.", false);
        return;
    }
    Player& player = *args.targets.player;
    player.x = x;
    player.y = y;
    player.vx = 0.0f;
    player.vy = 0.0f;
    // Runs after the new position is set, so the camera centre lands on it, 4 units below in y.
    NotifyTeleport(player);
    AddLog(Format("Teleported to (%.0f, %.0f).", static_cast<double>(x), static_cast<double>(y)), true);
}

void DevConsole::Space(const Args& args) {
    Player& player = *args.targets.player;
    // Only the height changes: the player keeps its x and loses its velocity.
    player.y = kSpaceY;
    player.vx = 0.0f;
    player.vy = 0.0f;
    NotifyTeleport(player);
    AddLog("Teleported to space (y=-400). Use the Rocket to maneuver!", true);
}

// ---------------------------------------------------------------------------------------------
// Items and recipes
// ---------------------------------------------------------------------------------------------

void DevConsole::Infinite(const Args& args) {
    if (args.Count() == 0) {
        AddLog("Usage: /infinite <material_name> | materials", false);
        return;
    }
    // "materials" and "all" switch to the paged loader, which clears the bag.
    if (args[0] == "materials" || args[0] == "all") {
        InfiniteMaterialPages(args);
        return;
    }
    const std::string name = args.Joined();
    std::string underscored = name;
    std::replace(underscored.begin(), underscored.end(), ' ', '_');
    // The joined name is tried with underscores first and then as typed. For example, "iron ore"
    // is looked up as "iron_ore".
    std::uint8_t id = MaterialDatabase::FindIdByName(underscored);
    if (id == 0) id = MaterialDatabase::FindIdByName(name);
    if (id == 0) {
        AddLog("Unknown material: " + name, false);
        AddLog("Hint: use underscore, e.g. iron_ore, pipe_wet", false);
        return;
    }
    Inventory& inventory = *args.targets.inventory;
    InventorySlot* target = nullptr;
    // An existing stack of the material is topped up first. Otherwise the first empty slot gets a
    // new stack with count 0 and durability -1, which marks it untracked.
    for (InventorySlot& slot : inventory.slots) {
        if (slot.item == id) {
            target = &slot;
            break;
        }
    }
    if (!target) {
        for (InventorySlot& slot : inventory.slots) {
            if (slot.IsEmpty()) {
                slot = {id, 0, -1.0f};
                target = &slot;
                break;
            }
        }
    }
    if (!target) {
        AddLog("Inventory full \xE2\x80\x94 no slot free.", false);
        return;
    }
    // No stack limit here, but the count must stay a valid int however often this runs.
    const std::int64_t sum = static_cast<std::int64_t>(target->count) + kInfiniteUnits;
    // The sum is taken in 64 bits and saturates. For example, 2147400000 + 99999 is stored as
    // 2147483647.
    target->count = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
    AddLog(Format("+99999 %s (id %d).", MaterialDatabase::Get(id).name.c_str(), static_cast<int>(id)), true);
}

void DevConsole::InfiniteMaterialPages(const Args& args) {
    std::vector<std::uint8_t> materials;
    // Only ids 1 to 127 are scanned, and only defined materials are collected in id order.
    for (int id = 1; id <= 127; ++id) {
        if (IsDefinedMaterial(static_cast<std::uint8_t>(id))) materials.push_back(static_cast<std::uint8_t>(id));
    }
    const int count = static_cast<int>(materials.size());
    // A ceiling division that gives at least one page. For example, 70 materials make 3 pages, and
    // an empty table still makes 1 page that loads nothing.
    const int pages = std::max(1, (count + kMaterialsPerPage - 1) / kMaterialsPerPage);
    int page = 1;
    // args[0] is "materials", so the page is the second argument. An unreadable page becomes 1,
    // and the clamp turns 9 into the last page.
    if (args.Count() >= 2 && !StrictInt(args[1], page)) page = 1;
    page = std::clamp(page, 1, pages);

    Inventory& inventory = *args.targets.inventory;
    // The bag is emptied first, and the page fills slots from index 0. Page 3 of 70 loads
    // materials 60 to 69 into slots 0 to 9.
    inventory.Clear();
    const int first = (page - 1) * kMaterialsPerPage;
    const int end = std::min(count, page * kMaterialsPerPage);
    for (int k = 0; first + k < end; ++k) {
        inventory.slots[static_cast<std::size_t>(k)] = {materials[static_cast<std::size_t>(first + k)], kInfiniteUnits,
                                                        -1.0f};
    }
    AddLog(Format("Page %d/%d \xE2\x80\x94 loaded %d materials (99999x each). Inventory was cleared. "
                  "Use /infinite materials <page> for the rest.",
                  page, pages, std::max(0, end - first)),
           true);
}

void DevConsole::Give(const Args& args) {
    if (args.Count() == 0) {
        AddLog("Usage: /give <item name | id> [count]", false);
        AddLog("e.g. /give flamethrower | /give liquid pump | /give 180 5", false);
        return;
    }
    std::int32_t count = 1;
    std::size_t itemWords = args.Count();
    // A trailing all-digit word is a count only when there are at least two words. "/give 180"
    // gives one of item 180, and "/give 180 5" gives five.
    if (args.Count() >= 2 && IsAllDigits(args[args.Count() - 1])) {
        // Saturated: a count too large for the bag must still arrive whole at the bag.
        count = ClampToInt(LeadingInteger(args[args.Count() - 1]), 1, std::numeric_limits<std::int32_t>::max());
        --itemWords;
    }
    std::string item;
    // The remaining words are rejoined with single spaces for the name lookup.
    for (std::size_t i = 0; i < itemWords; ++i) item += (i ? " " : "") + args[i];

    // An all-digit word is read as an id, and any other word goes through a name lookup that
    // returns 0 when nothing matches. The range check then refuses 0, ids above 255 such as "300",
    // and ids that cannot be given.
    const std::int64_t id = IsAllDigits(item) ? LeadingInteger(item) : FindItemByName(item);
    if (id < 1 || id > 255 || !IsGivable(static_cast<std::uint8_t>(id))) {
        AddLog("Unknown item: " + item, false);
        return;
    }
    const auto itemId = static_cast<std::uint8_t>(id);
    const std::int32_t notAdded = args.targets.inventory->Add(itemId, count);
    // Add returns the units that did not fit. For example, a count of 50 with 20 left over prints
    // "+30 ..." here and a red "20 not added" after.
    if (count > notAdded) {
        AddLog(Format("+%d %s (id %d).", count - notAdded, ItemRegistry::GetItemInfo(itemId).name.c_str(),
                      static_cast<int>(itemId)),
               true);
    }
    ReportNotAdded(notAdded);
}

void DevConsole::Unlock(const Args& args) {
    if (args.Count() == 0) {
        AddLog("Usage: /unlock <recipe name> | all | none", false);
        return;
    }
    CraftingSystem& crafting = *args.targets.crafting;
    const std::string name = args.Joined();
    // The joined name is compared whole, so "all" and "none" work only as the only argument.
    if (name == "all") {
        crafting.qaUnlockAll = true;
        AddLog("Unlocked ALL recipes (tier gate bypassed).", true);
        return;
    }
    if (name == "none" || name == "reset") {
        crafting.ClearQAUnlocks();
        AddLog("Cleared all QA unlocks.", true);
        return;
    }
    // Recipe names are lower-cased before an exact comparison, and the first recipe that matches
    // is unlocked.
    for (const Recipe& recipe : crafting.recipes) {
        if (ToLowerCopy(recipe.name) != name) continue;
        crafting.UnlockRecipeForQA(recipe.id);
        AddLog("Unlocked " + Quoted(recipe.name) + " \xE2\x80\x94 tier gate bypassed (still needs ingredients + station).",
               true);
        return;
    }
    AddLog("No recipe named " + Quoted(name) + ". Try /unlock all.", false);
}

// ---------------------------------------------------------------------------------------------
// Travel gear
// ---------------------------------------------------------------------------------------------

namespace {

// Travel gear in a bag slot without a tracked fuel level gets a full tank.
void FillUntrackedTanks(Inventory& inventory, std::initializer_list<std::uint8_t> gear) {
    for (InventorySlot& slot : inventory.slots) {
        // Negative durability marks a slot without a fuel level. Slots that already track one keep
        // it.
        if (slot.durability < 0.0f && std::find(gear.begin(), gear.end(), slot.item) != gear.end()) {
            slot.durability = kFullTank;
        }
    }
}

} // namespace

void DevConsole::Vehicles(const Args& args) {
    Inventory& inventory = *args.targets.inventory;
    std::int32_t notAdded = 0;
    // The gear is added before the tanks are filled, so slots created here get full tanks.
    for (const std::uint8_t gear : {kGlider, kRocketSled, kJetpack, kRocket}) notAdded += inventory.Add(gear, 1);
    FillUntrackedTanks(inventory, {kGlider, kRocketSled, kJetpack, kRocket});
    notAdded += inventory.Add(kFuelCanister, 10);
    notAdded += inventory.Add(kOxygenTank, 5);
    // Every travel flag is cleared, so nothing counts as in use until the player equips an item
    // from the bag.
    SetFlag(args.targets.gliderEquipped, false);
    SetFlag(args.targets.rocketSledEquipped, false);
    SetFlag(args.targets.jetpackEquipped, false);
    SetFlag(args.targets.rocketBoarded, false);
    AddLog("All vehicles + Rocket (148) added! Right-click a slot to equip.", true);
    AddLog("10x Fuel + 5x Oxygen Tanks added.", true);
    ReportNotAdded(notAdded);
}

void DevConsole::Rocket(const Args& args) {
    Inventory& inventory = *args.targets.inventory;
    std::int32_t notAdded = inventory.Add(kRocket, 1);
    notAdded += inventory.Add(kFuelCanister, 5);
    notAdded += inventory.Add(kOxygenTank, 10);
    // Runs after the Add calls, so a Rocket slot made here starts with a full tank. The Rocket is
    // then the only travel gear marked in use.
    FillUntrackedTanks(inventory, {kRocket});
    SetFlag(args.targets.rocketBoarded, true);
    SetFlag(args.targets.gliderEquipped, false);
    SetFlag(args.targets.rocketSledEquipped, false);
    SetFlag(args.targets.jetpackEquipped, false);
    AddLog("Rocket equipped! SPACE=thrust, A/D=steer. 5x Fuel + 10x O2 Tanks added.", true);
    ReportNotAdded(notAdded);
}

void DevConsole::Oxygen(const Args& args) {
    const std::int32_t notAdded = args.targets.inventory->Add(kOxygenTank, 10);
    AddLog("10x Oxygen Tanks added. Press [R] in a hazard zone to breathe.", true);
    ReportNotAdded(notAdded);
}

void DevConsole::Fuel(const Args& args) {
    const DevConsoleTargets& t = args.targets;
    const std::array<std::pair<bool*, std::uint8_t>, 4> gear = {
        {{t.gliderEquipped, kGlider}, {t.rocketSledEquipped, kRocketSled}, {t.jetpackEquipped, kJetpack},
         {t.rocketBoarded, kRocket}}};
    // Takes the first gear in use in the order glider, sled, jetpack, rocket. Unwired flags count
    // as not in use.
    const auto inUse = std::find_if(gear.begin(), gear.end(), [](const auto& g) { return g.first && *g.first; });
    if (inUse == gear.end()) {
        AddLog("No vehicle equipped. Equip one first.", false);
        return;
    }
    // Only the first bag slot that holds that item is refuelled.
    for (InventorySlot& slot : t.inventory->slots) {
        if (slot.item != inUse->second) continue;
        slot.durability = kFullTank;
        AddLog("Vehicle refueled to 100/100.", true);
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// The Keepers and space
// ---------------------------------------------------------------------------------------------

void DevConsole::TeleportToBoss(Player& player, const BossDirectoryEntry& entry) {
    // Places the player offset from the Keeper by -60 in x and -24 in y, with no velocity.
    player.x = entry.x - 60.0f;
    player.y = entry.y - 24.0f;
    player.vx = 0.0f;
    player.vy = 0.0f;
    NotifyTeleport(player);
    char text[kBossLineBytes];
    // snprintf cuts the line to kBossLineBytes, so a long name shortens the rest of the line.
    std::snprintf(text, sizeof(text), "%s%s \xE2\x80\x94 teleported to (%.0f, %.0f).", entry.name.c_str(),
                  entry.slain ? " (slain \xE2\x80\x94 will not rise)" : "", static_cast<double>(player.x),
                  static_cast<double>(player.y));
    AddLog(text, true);
    // The tip is shown only for a Keeper that is still alive.
    if (entry.tip && !entry.slain) AddLog(entry.tip, true);
}

void DevConsole::SlayBoss(BossDirectoryEntry& entry) {
    // An empty answer means nothing was felled, and only a non-empty one marks the entry slain.
    const std::string result = m_OnBossDefeat(entry.name);
    if (!result.empty()) {
        entry.slain = true;
        AddLog(result, true);
    } else {
        AddLog(entry.name + ": nothing to slay (absent or already slain).", false);
    }
}

void DevConsole::Boss(const Args& args) {
    if (m_BossDirectory.empty()) {
        AddLog("No boss directory (load a world first).", false);
        return;
    }
    // With no argument, the command lists the Keepers.
    const std::string word = args.Count() > 0 ? args[0] : "list";
    if (word == "list") {
        char text[kBossLineBytes];
        for (const BossDirectoryEntry& entry : m_BossDirectory) {
            const double x = entry.x, y = entry.y;
            if (!entry.present) {
                std::snprintf(text, sizeof(text), "%s \xE2\x80\x94 not in this world", entry.name.c_str());
            } else if (entry.slain) {
                std::snprintf(text, sizeof(text), "%s \xE2\x80\x94 slain (%.0f, %.0f)", entry.name.c_str(), x, y);
            } else {
                std::snprintf(text, sizeof(text), "%s \xE2\x80\x94 (%.0f, %.0f)", entry.name.c_str(), x, y);
            }
            // Present, living Keepers are drawn green; absent or slain ones red.
            AddLog(text, entry.present && !entry.slain);
        }
        return;
    }
    if (word == "next") {
        const int n = static_cast<int>(m_BossDirectory.size());
        for (int j = 1; j <= n; ++j) {
            // From -1 the first visit is the first present entry.
            const int index = ((m_BossCursor + j) % n + n) % n;
            if (!m_BossDirectory[static_cast<std::size_t>(index)].present) continue;
            m_BossCursor = index;
            TeleportToBoss(*args.targets.player, m_BossDirectory[static_cast<std::size_t>(index)]);
            return;
        }
        AddLog("No bosses in this world.", false);
        return;
    }
    // Any other word is a name fragment, matched as a lower-cased substring.
    const BossDirectoryEntry* entry = FindKeeper(m_BossDirectory, word);
    if (!entry) {
        AddLog("No Keeper matches " + Quoted(word) + ". Try /boss list.", false);
    } else if (!entry->present) {
        AddLog(entry->name + " is not in this world.", false);
    } else {
        TeleportToBoss(*args.targets.player, *entry);
    }
}

void DevConsole::Slay(const Args& args) {
    // Slaying needs the defeat callback as well as a directory, since SlayBoss calls it.
    if (!m_OnBossDefeat || m_BossDirectory.empty()) {
        AddLog("No boss directory (load a world first).", false);
        return;
    }
    if (args.Count() == 0) {
        AddLog("Usage: /slay <name> | nearest | all", false);
        return;
    }
    const std::string name = args.Joined();
    if (name == "all") {
        for (BossDirectoryEntry& entry : m_BossDirectory) {
            // Only present, living Keepers are felled; the closing line follows even when none
            // were.
            if (entry.present && !entry.slain) SlayBoss(entry);
        }
        AddLog("The world is quiet.", true);
        return;
    }
    if (name == "nearest") {
        const Player& player = *args.targets.player;
        BossDirectoryEntry* nearest = nullptr;
        float best = 0.0f;
        for (BossDirectoryEntry& entry : m_BossDirectory) {
            if (!entry.present || entry.slain) continue;
            const float dx = entry.x - player.x, dy = entry.y - player.y;
            const float d2 = dx * dx + dy * dy;
            // Squared distances are compared, which keeps the order without a square root. The
            // first candidate is always taken because nearest starts null.
            if (!nearest || d2 < best) {
                nearest = &entry;
                best = d2;
            }
        }
        if (!nearest) {
            AddLog("No living Keeper to slay.", false);
            return;
        }
        SlayBoss(*nearest);
        return;
    }
    BossDirectoryEntry* entry = FindKeeper(m_BossDirectory, name);
    if (!entry) {
        AddLog("No Keeper matches " + Quoted(name) + ". Try /boss list.", false);
    } else if (!entry->present) {
        AddLog(entry->name + " is not in this world.", false);
    } else {
        SlayBoss(*entry);
    }
}

void DevConsole::Scan(const Args& args) {
    const World* world = args.targets.world;
    // Scanning works only when the world's current generator is a CaveWorldGenerator. A missing
    // world or any other generator is refused.
    const auto* cave =
        world ? dynamic_cast<const CaveWorldGenerator*>(world->Chunks().CurrentGenerator()) : nullptr;
    if (!cave) {
        AddLog("No cave generator (load a world first).", false);
        return;
    }
    const float rangeMetres = DevConsoleArguments::ScanRangeMetres(args.List());
    const Player& player = *args.targets.player;
    std::vector<SpaceBody> contacts;
    // The range is converted to pixels for the query. For example, 250 m becomes 15000.
    cave->QuerySpaceBodies(player.x, player.y, rangeMetres * kPixelsPerMetre, contacts);
    const auto distance2 = [&](const SpaceBody& body) {
        const float dx = body.x - player.x, dy = body.y - player.y;
        return dx * dx + dy * dy;
    };
    // Contacts are sorted nearest first, so the listed lines are the closest ones.
    std::sort(contacts.begin(), contacts.end(),
              [&](const SpaceBody& a, const SpaceBody& b) { return distance2(a) < distance2(b); });
    if (contacts.empty()) {
        AddLog(Format("No contacts within %.0f m.", static_cast<double>(rangeMetres)), false);
        return;
    }
    // At most six lines are listed; the total count follows them.
    const std::size_t shown = std::min<std::size_t>(contacts.size(), kScanLinesShown);
    for (std::size_t i = 0; i < shown; ++i) {
        const SpaceBody& body = contacts[i];
        // The shown distance is the square root of the squared distance, in metres, at 60 pixels
        // each.
        AddLog(Format("%s \xE2\x80\x94 %.0f m at (%.0f, %.0f)", SpaceBodyName(body),
                      static_cast<double>(std::sqrt(distance2(body)) / kPixelsPerMetre), static_cast<double>(body.x),
                      static_cast<double>(body.y)),
               true);
    }
    AddLog(Format("%d contact(s) within %.0f m.", static_cast<int>(contacts.size()), static_cast<double>(rangeMetres)),
           true);
}

void DevConsole::Time(const Args& args) {
    if (args.Count() == 0) {
        AddLog("Usage: /time day|night|<0..1>", false);
        return;
    }
    // The usage check comes first, so a bare "/time" gets its usage line even without a cycle.
    if (!args.targets.dayNight) {
        AddLog("DayNightCycle not available.", false);
        return;
    }
    DevConsoleArguments::TimeOfDay chosen;
    // A word that is neither a named time nor a number is refused before the cycle is touched.
    if (!DevConsoleArguments::TimeOfDayFor(args[0], chosen)) {
        AddLog("Unknown time: " + args[0], false);
        return;
    }
    // The cycle gets the clamped value, and the message matches it.
    args.targets.dayNight->SetTime(chosen.time);
    AddLog(chosen.message, true);
}

// ---------------------------------------------------------------------------------------------
// Systems this build does not have yet. Each command reads its arguments as it will then, and a
// system handed in is refused like a missing one until the command can drive it: an answer never
// claims what did not happen.
// ---------------------------------------------------------------------------------------------

void DevConsole::Ftue(const Args&) {
    // Will restart the tutorial from its first step.
    AddLog("FtueSystem not available.", false);
}

// The arguments are not read yet, and the only answer is the red line.
void DevConsole::Horde(const Args&) {
    // Count and tier from DevConsoleArguments::HordeFor, placed in a pack by PackOffsetX.
    AddLog("Enemy system not available.", false);
}

// The arguments are not read yet, and the only answer is the red line.
void DevConsole::Bats(const Args&) {
    // Count from DevConsoleArguments::BatCountFor, placed in a pack by PackOffsetX.
    AddLog("Bat system not available.", false);
}

void DevConsole::Boom(const Args& args) {
    // A blast needs a place to go off: without the aim point it would land wherever the aim was
    // left, so a game that does not track it answers as one without explosions.
    if (!args.targets.explosions || !args.targets.aimTracked) {
        AddLog("Explosions unavailable.", false);
        return;
    }
    // For example, "/boom 100" becomes radius 60 and power 240, at the player's aim point.
    const float radius = DevConsoleArguments::BoomRadius(args.List());
    const Player& player = *args.targets.player;
    args.targets.explosions->RequestExplosion(player.aimX, player.aimY, radius, DevConsoleArguments::BoomPower(radius));
    AddLog("Boom queued.", true);
}

void DevConsole::Meteor(const Args&) {
    AddLog("Meteors unavailable.", false);
}

void DevConsole::Swarm(const Args&) {
    AddLog("SwarmSystem not available.", false);
}

void DevConsole::Erupt(const Args&) {
    AddLog("VolcanoSystem not available.", false);
}

void DevConsole::Body(const Args& args) {
    // All three words are required, even though the material may span more words.
    if (args.Count() < 3) {
        AddLog("Usage: /body <w> <h> <material>", false);
        return;
    }
    // For example, "/body x 5 sand" makes a 1x1 body, because a bad width leaves both sizes at
    // their defaults.
    const DevConsoleArguments::BodySize size = DevConsoleArguments::BodySizeFor(args[0], args[1]);
    const std::string name = DevConsoleArguments::BodyMaterialName(args.List());
    // The material is looked up before the systems are checked, so a bad name is reported even
    // when bodies are unavailable.
    const std::uint8_t material = MaterialDatabase::FindIdByName(name);
    if (material == 0) {
        AddLog("Unknown material: " + name, false);
        return;
    }
    if (!args.targets.bodies) {
        AddLog("Bodies unavailable.", false);
        return;
    }
    if (!args.targets.world) {
        AddLog("World unavailable.", false);
        return;
    }
    const Player& player = *args.targets.player;
    // One cell per unit of width times height, all of the one material. For example, 4x3 gives 12
    // cells.
    const std::vector<std::uint8_t> cells(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), material);
    const float x = player.x - static_cast<float>(size.width) * 0.5f;
    // The slab is centred on the player in x, with its far edge 40 units from the player in y. For
    // example, height 3 puts y at player.y - 43.
    const float y = player.y - 40.0f - static_cast<float>(size.height);
    // A negative result from SpawnBody means no body was made.
    if (args.targets.bodies->SpawnBody(cells, size.width, size.height, x, y, *args.targets.world) < 0) {
        AddLog("Spawn failed (cap/invalid).", false);
        return;
    }
    AddLog("Body spawned overhead \xE2\x80\x94 heads up!", true);
}
