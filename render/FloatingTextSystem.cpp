// FloatingTextSystem: adding texts, their motion, their pop and fade, and drawing them.
#include "render/FloatingTextSystem.h"

#include "core/Camera.h"
#include "core/Window.h"
#include "render/HealthBars.h"
#include "world/MaterialDatabase.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kPlainLife = 1.5f;
constexpr float kBigLife = 2.0f;
constexpr float kDamageLife = 1.15f;
constexpr float kCriticalLife = 1.45f;
constexpr float kNewPickupLife = 3.0f;
constexpr float kPickupLife = 2.2f;
// Hit-stop lengths in seconds, handed to HitStop::Start for each damage number.
constexpr float kHitStop = 0.032f;
constexpr float kCriticalHitStop = 0.075f;
constexpr float kPlainRise = 30.0f;  // world units per second
// Only a reserve: more texts still fit, and the vector grows past it.
constexpr std::size_t kRoomForTexts = 64;

// The pickup flash the hotbar reads, and the count of damage numbers that picks their side; they
// last for the whole process.
std::uint8_t s_FlashMaterial = 0;
// Counts down from kPickupFlashSeconds in Update; GetPickupFlash turns it into a fraction.
float s_FlashTimer = 0.0f;
// Shared by every instance and never reset by Clear, so the sides keep alternating across worlds.
int s_DamageNumbers = 0;

bool IsDamage(const FloatingText& text) { return text.kind == FloatingText::kDamage || text.kind == FloatingText::kCritical; }

// Replaces the top byte with alphaByte, clamped to 0 .. 255 and truncated (127.9 gives 127).
std::uint32_t WithAlpha(std::uint32_t colour, float alphaByte) {
    const auto alpha = static_cast<std::uint32_t>(std::clamp(alphaByte, 0.0f, 255.0f));
    return (colour & 0x00FFFFFFu) | (alpha << 24);
}

// Fade a, pop scale k.
void FadeAndScale(const FloatingText& text, float t, float& alpha, float& scale) {
    if (IsDamage(text)) {
        if (t < 0.12f) {
            scale = 0.45f + 1.05f * t / 0.12f;
        } else if (t < 0.26f) {
            scale = 1.5f - 0.5f * (t - 0.12f) / 0.14f;
        } else {
            scale = 1.0f - 0.14f * (t - 0.26f) / 0.74f;
        }
        alpha = std::clamp(t < 0.7f ? 1.0f : 1.0f - (t - 0.7f) / 0.3f, 0.0f, 1.0f);
        return;
    }
    const float fade = t < 0.1f ? t / 0.1f : 1.0f - (t - 0.1f) / 0.9f;
    alpha = std::clamp(fade, 0.0f, 1.0f);
    scale = (text.big && t < 0.15f) ? 0.5f + 0.5f * t / 0.15f : 1.0f;
}

// Sizes before the pop scale: pickup notices (with a material) 17, plain messages 13.
float BaseFontSize(const FloatingText& text) {
    if (text.kind == FloatingText::kCritical) return 34.0f;
    if (text.kind == FloatingText::kDamage) return 24.0f;
    return text.material != 0 ? 17.0f : 13.0f;
}

} // namespace

void FloatingTextSystem::Initialize() {
    Clear();
    m_Texts.reserve(kRoomForTexts);
}

void FloatingTextSystem::Clear() {
    m_Texts.clear();
    m_PickedUp.reset();
}

// kind stays kPlain and material stays 0, so no icon or outline is drawn.
void FloatingTextSystem::AddText(float x, float y, const std::string& text, std::uint32_t colour, bool big) {
    FloatingText entry;
    entry.x = x;
    entry.y = y;
    entry.lifetime = big ? kBigLife : kPlainLife;
    entry.text = text;
    entry.colour = colour;
    entry.big = big;
    m_Texts.push_back(std::move(entry));
}

// A critical hit ignores the caller's colour.
void FloatingTextSystem::AddDamageNumber(float x, float y, const std::string& text, std::uint32_t colour, bool crit) {
    FloatingText entry;
    entry.x = x;
    entry.y = y;
    entry.text = text;
    entry.colour = crit ? kCriticalColour : colour;
    entry.kind = crit ? FloatingText::kCritical : FloatingText::kDamage;
    entry.lifetime = crit ? kCriticalLife : kDamageLife;
    // Successive numbers lean right, left, right ... so that a flurry of hits stays readable.
    ++s_DamageNumbers;
    const float side = (s_DamageNumbers % 2 != 0) ? 1.0f : -1.0f;
    // Sideways speed of 14 .. 25 world units per second toward the chosen side; the phase lies in
    // 0 .. 6.27 radians.
    entry.drift = static_cast<float>(std::rand() % 12 + 14) * side;
    entry.phase = static_cast<float>(std::rand() % 628) * 0.01f;
    m_Texts.push_back(std::move(entry));
    HitStop::Start(crit ? kCriticalHitStop : kHitStop);
}

// Upper-cases the first character and each one after '_' or ' ', leaving the rest as it is, then
// turns underscores into spaces: "crystal_lamp" becomes "Crystal_Lamp", then "Crystal Lamp".
std::string FloatingTextSystem::DisplayName(const std::string& materialName) {
    std::string name = materialName;
    bool wordStart = true;
    for (char& c : name) {
        if (wordStart) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        wordStart = c == '_' || c == ' ';
    }
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

void FloatingTextSystem::AddPickup(float x, float y, std::uint8_t materialId) {
    AddPickup(x, y, materialId, MaterialDatabase::Get(materialId).name);
}

void FloatingTextSystem::AddPickup(float x, float y, std::uint8_t materialId, const std::string& itemName) {
    const std::string name = DisplayName(itemName);
    FloatingText entry;
    entry.x = x;
    entry.y = y;
    // Test then set, so only the first pickup of an id since the last Clear gets the big "New!"
    // notice.
    if (!m_PickedUp.test(materialId)) {
        m_PickedUp.set(materialId);
        entry.text = "New! " + name;
        entry.colour = kNewPickupColour;
        entry.big = true;
        entry.lifetime = kNewPickupLife;
    } else {
        entry.text = "+ " + name;
        entry.colour = kPickupColour;
        entry.lifetime = kPickupLife;
    }
    entry.material = materialId;
    m_Texts.push_back(std::move(entry));
    // A single flash shared by all instances; each pickup overwrites it, so the hotbar follows the
    // latest one.
    s_FlashMaterial = materialId;
    s_FlashTimer = kPickupFlashSeconds;
}

// The remaining share of the flash: with 0.3 s left of 0.6 s it returns 0.5.
float FloatingTextSystem::GetPickupFlash(std::uint8_t& materialId) {
    materialId = s_FlashMaterial;
    return s_FlashTimer > 0.0f ? s_FlashTimer / kPickupFlashSeconds : 0.0f;
}

void FloatingTextSystem::Update(float dt) {
    if (s_FlashTimer > 0.0f) s_FlashTimer -= dt;  // may end a little below 0: that is off too
    for (FloatingText& text : m_Texts) {
        text.age += dt;
        if (IsDamage(text)) {
            // Fast at first, slower later; the sideways drift dies away.
            text.rise += (78.0f - 62.0f * text.age / text.lifetime) * dt;
            text.x += text.drift * dt;
            text.drift *= 1.0f - 1.6f * dt;
        } else {
            text.rise += kPlainRise * dt;
        }
    }
    // Removed only after this step's motion, once the age reaches the lifetime.
    std::erase_if(m_Texts, [](const FloatingText& text) { return text.age >= text.lifetime; });
}

FloatingTextLook FloatingTextSystem::Layout(const FloatingText& text, const Camera& camera, int screenWidth,
                                            int screenHeight, float textWidthAtFont, float currentFontSize, bool hasIcon) {
    FloatingTextLook look;
    // A zero lifetime counts as fully aged, so the text is drawn fully faded instead of dividing
    // by zero.
    const float t = text.lifetime > 0.0f ? text.age / text.lifetime : 1.0f;
    FadeAndScale(text, t, look.alpha, look.scale);

    // World to screen: the camera position maps to the screen centre, and rise is subtracted
    // because screen y grows downward.
    const float s = camera.EffectiveScale();
    float sx = (text.x - camera.m_X) * s + static_cast<float>(screenWidth) / 2.0f;
    float sy = (text.y - text.rise - camera.m_Y) * s + static_cast<float>(screenHeight) / 2.0f;
    if (text.kind == FloatingText::kCritical) {
        // Shakes for the first third of its life only.
        const float amplitude = std::max(1.0f - 3.0f * t, 0.0f) * 3.4f;
        sx += std::sin(text.age * 46.0f + text.phase) * amplitude;
        sy += std::cos(text.age * 39.0f + text.phase) * amplitude * 0.7f;
    }
    // Scales the text's own alpha byte: 0xff at half fade gives 127.
    look.colour = WithAlpha(text.colour, static_cast<float>(text.colour >> 24) * look.alpha);
    look.fontSize = BaseFontSize(text) * look.scale;
    // The width was measured at the current font size and is rescaled linearly: 60 pixels at 13
    // becomes 120 at 26.
    const float width = currentFontSize > 0.0f ? textWidthAtFont * look.fontSize / currentFontSize : 0.0f;

    if (hasIcon) {
        const float iconSize = 18.0f * look.scale;
        sx -= (iconSize + 4.0f + width) / 2.0f;  // icon, a 4 pixel gap and the text, centred together
        look.icon = true;
        look.iconMinX = sx;
        look.iconMinY = sy - iconSize / 2.0f;
        look.iconMaxX = sx + iconSize;
        look.iconMaxY = sy + iconSize / 2.0f;
        sx += iconSize + 4.0f;
    } else {
        sx -= width / 2.0f;
    }
    // Centres the text vertically on the anchor.
    sy -= look.fontSize / 2.0f;
    look.x = sx;
    look.y = sy;

    if (IsDamage(text)) {
        look.outlined = true;
        // The outline is 8.5% of the font size and at least 1.5 pixels. The glow lasts only while
        // the pop scale is above 1.05, and its alpha is (scale - 1) * 140 * alpha, which is 70 at
        // scale 1.5 and full fade-in.
        look.outline = std::max(0.085f * look.fontSize, 1.5f);
        look.glows = look.scale > 1.05f;
        if (look.glows) look.glowColour = WithAlpha(text.colour, (look.scale - 1.0f) * (70.0f * look.alpha) * 2.0f);
    }
    return look;
}

// Must run inside a user-interface frame, because it draws into the background draw list and uses
// the current font.
void FloatingTextSystem::Render(const Camera& camera, const Window& window, ItemIconLookup iconFor) {
    if (m_Texts.empty()) return;
    ImDrawList* drawList = ImGui::GetBackgroundDrawList();
    ImFont* font = ImGui::GetFont();
    const float currentFontSize = ImGui::GetFontSize();
    constexpr float kStep = 0.7853982f;  // an eighth of a turn
    for (const FloatingText& text : m_Texts) {
        const char* begin = text.text.c_str();
        // The icon is looked up only for texts with a material, and only when a lookup was handed
        // in.
        const unsigned icon = text.material != 0 && iconFor != nullptr ? iconFor(text.material) : 0u;
        // Measured at the current font size; Layout rescales it to the text's own size.
        const float width = ImGui::CalcTextSize(begin).x;
        const FloatingTextLook look =
            Layout(text, camera, window.GetWidth(), window.GetHeight(), width, currentFontSize, icon != 0);
        if (look.icon) {
            const auto alpha = static_cast<int>(look.alpha * 255.0f);
            // The icon keeps its own colours; only its alpha fades with the text.
            drawList->AddImage(ImTextureID(icon), ImVec2(look.iconMinX, look.iconMinY),
                               ImVec2(look.iconMaxX, look.iconMaxY),
                               ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f), IM_COL32(255, 255, 255, alpha));
        }
        if (look.outlined) {
            if (look.glows) {
                // Glow rings drawn before the outline, from 2.4 times the outline radius down in
                // steps of 0.7 times it while still larger than the outline, with eight copies per
                // ring.
                for (float r = 2.4f * look.outline; r > look.outline; r -= 0.7f * look.outline) {
                    for (int i = 0; i < 8; ++i) {
                        const ImVec2 at(look.x + r * std::cos(i * kStep), look.y + r * std::sin(i * kStep));
                        drawList->AddText(font, look.fontSize, at, look.glowColour, begin);
                    }
                }
            }
            // The outline is eight black copies, one every eighth of a turn around the text.
            const ImU32 black = WithAlpha(0u, 255.0f * look.alpha);
            for (int i = 0; i < 8; ++i) {
                const ImVec2 at(look.x + look.outline * std::cos(i * kStep), look.y + look.outline * std::sin(i * kStep));
                drawList->AddText(font, look.fontSize, at, black, begin);
            }
        } else {
            // A text that is not a damage number gets a single shadow, one pixel down and right,
            // at alpha 180 scaled by the fade.
            drawList->AddText(font, look.fontSize, ImVec2(look.x + 1.0f, look.y + 1.0f), WithAlpha(0u, 180.0f * look.alpha), begin);
        }
        // Drawn last, so the text sits on top of its outline, glow or shadow.
        drawList->AddText(font, look.fontSize, ImVec2(look.x, look.y), look.colour, begin);
    }
}
