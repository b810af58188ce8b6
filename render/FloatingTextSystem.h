// FloatingTextSystem: short texts that rise from a point in the world and fade.
//
// Messages of the game ("The sun is setting...", rewards, warnings), damage numbers that pop,
// drift sideways and shake on a critical hit, and pickup notices with the item's icon ("New!" and
// the material's name the first time a material is picked up after entering a world, a plus sign
// and the name after that). It also keeps the pickup flash that the hotbar blinks the slot of the
// last picked-up material with. Drawn into the user interface's background draw list: over the
// world image, under every window. Main thread only.
#pragma once

#include "world/TextEmitter.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

class Camera;
class Window;

// The GL texture of an item or material's icon (0: none). The interface's icon atlas supplies it;
// the application hands it in, so drawing a notice never reaches up into the interface layer.
using ItemIconLookup = unsigned int (*)(std::uint8_t id);

struct FloatingText {
    enum Kind : std::uint8_t { kPlain = 0, kDamage = 1, kCritical = 2 };

    float x = 0.0f;             // world anchor (cells)
    float y = 0.0f;
    float rise = 0.0f;          // upward offset in world units
    float age = 0.0f;           // seconds since creation
    float lifetime = 0.0f;      // seconds until removal
    std::string text;           // UTF-8
    std::uint32_t colour = 0;   // packed, alpha in the top byte, then blue, green, red
    bool big = false;           // pops in at creation
    std::uint8_t material = 0;  // material whose icon goes before the text; 0 = none
    std::uint8_t kind = kPlain;
    float drift = 0.0f;         // sideways speed of a damage number, world units per second
    float phase = 0.0f;         // shake phase of a critical number, radians
};

// Where and how one text is drawn this frame, in screen pixels.
struct FloatingTextLook {
    float x = 0.0f;              // top left of the text
    float y = 0.0f;
    float fontSize = 0.0f;
    float scale = 1.0f;          // pop-in scale
    float alpha = 0.0f;          // 0 .. 1
    std::uint32_t colour = 0;    // the text's colour with its alpha faded
    bool icon = false;           // an icon is drawn before the text ...
    float iconMinX = 0.0f;       // ... over this rectangle
    float iconMinY = 0.0f;
    float iconMaxX = 0.0f;
    float iconMaxY = 0.0f;
    bool outlined = false;       // a damage number: black outline at radius `outline`
    float outline = 0.0f;
    bool glows = false;          // a popping damage number: coloured rings first
    std::uint32_t glowColour = 0;
};

class FloatingTextSystem : public TextEmitter {
public:
    static constexpr std::uint32_t kCriticalColour = 0xff37c4ffu;
    static constexpr std::uint32_t kNewPickupColour = 0xff40e040u;
    static constexpr std::uint32_t kPickupColour = 0xffffffffu;
    static constexpr float kPickupFlashSeconds = 0.6f;

    // Removes every text, forgets which materials were picked up and makes room for 64 texts.
    void Initialize();
    // Removes every text and forgets which materials were picked up.
    void Clear();

    // A plain text: 2.0 s when big, else 1.5 s.
    void AddText(float x, float y, const std::string& text, std::uint32_t colour, bool big) override;
    // A damage number, drifting to alternate sides, with a hit-stop (longer for a critical hit).
    void AddDamageNumber(float x, float y, const std::string& text, std::uint32_t colour, bool crit);
    // A pickup notice with the material's icon; starts the pickup flash.
    void AddPickup(float x, float y, std::uint8_t materialId);
    // The same for any item id, under the name the caller gives (items of 128 and above are not
    // materials, so their names come from the item table above this layer).
    void AddPickup(float x, float y, std::uint8_t itemId, const std::string& name);
    // The last picked-up material, and how much of its flash is left (1 right after, 0 when over).
    static float GetPickupFlash(std::uint8_t& materialId);

    // Ages, raises and drifts the texts and removes those whose time is up.
    void Update(float dt);
    // Draws every text into the background draw list (inside a user-interface frame); pickup
    // notices show the icon that iconFor gives (none without it).
    void Render(const Camera& camera, const Window& window, ItemIconLookup iconFor = nullptr);

    // How a text is drawn on a screen of the given size, given its width in pixels at the current
    // font and that font's size, and whether its icon exists.
    static FloatingTextLook Layout(const FloatingText& text, const Camera& camera, int screenWidth, int screenHeight,
                                   float textWidthAtFont, float currentFontSize, bool hasIcon);
    // A material name as players read it: "crystal_lamp" becomes "Crystal Lamp".
    static std::string DisplayName(const std::string& materialName);

    const std::vector<FloatingText>& Texts() const { return m_Texts; }

private:
    std::vector<FloatingText> m_Texts;  // in creation order
    std::bitset<256> m_PickedUp;        // materials already picked up since the last Clear
};
