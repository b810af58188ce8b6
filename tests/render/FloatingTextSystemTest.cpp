// FloatingTextSystem without a window: plain texts, damage numbers with their drift and hit-stop,
// pickup notices and the pickup flash, motion and removal, and where each text is drawn.
#include "render/FloatingTextSystem.h"

#include "core/Camera.h"
#include "render/HealthBars.h"
#include "tests/support/TempDir.h"
#include "world/MaterialDatabase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// These ids match the entries SetUp writes to materials.json; the trailing comments give the names
// stored there.
constexpr std::uint8_t kLamp = 33;  // "crystal_lamp"
constexpr std::uint8_t kOre = 23;   // "gold ore"

// HitStop is reached through static calls, so its state is shared. Ticking in one-second steps
// until both the freeze and the cooldown are zero lets each damage number's freeze be measured
// from rest.
void SettleHitStop() {
    while (HitStop::RemainingFreeze() > 0.0f || HitStop::RemainingCooldown() > 0.0f) HitStop::Tick(1.0f);
}

class FloatingTextSystemTest : public ::testing::Test {
protected:
    // The material table is written and loaded before Initialize, so pickups can look up names for
    // ids 23 and 33.
    void SetUp() override {
        TempDir dir("orvane-texts");
        WriteTextFile(dir.Path() / "materials.json", R"([
  {"id": 0, "name": "air", "category": "Gas"},
  {"id": 23, "name": "gold ore"},
  {"id": 33, "name": "crystal_lamp"}
])");
        ASSERT_TRUE(MaterialDatabase::Load(dir.File("materials.json")));
        m_Texts.Initialize();
    }

    FloatingTextSystem m_Texts;
};

} // namespace

// Big plain texts last 2 s and ordinary ones 1.5 s. A plain text carries material 0 and keeps the
// colour it was given.
TEST_F(FloatingTextSystemTest, PlainTextsLastLongerWhenBig) {
    m_Texts.AddText(1.0f, 2.0f, "The sun is setting...", 0xff50beffu, true);
    m_Texts.AddText(1.0f, 2.0f, "Saved", 0xffffffffu, false);
    ASSERT_EQ(m_Texts.Texts().size(), 2u);
    const FloatingText& big = m_Texts.Texts()[0];
    EXPECT_FLOAT_EQ(big.lifetime, 2.0f);
    EXPECT_TRUE(big.big);
    EXPECT_EQ(big.kind, FloatingText::kPlain);
    EXPECT_EQ(big.material, 0);
    EXPECT_EQ(big.colour, 0xff50beffu);
    EXPECT_FLOAT_EQ(m_Texts.Texts()[1].lifetime, 1.5f);
}

TEST_F(FloatingTextSystemTest, NamesReadAsWords) {
    // Each underscore becomes a space and each word's first letter is capitalised. So a double
    // underscore yields two spaces, an empty name stays empty, and an already capitalised name is
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"crystal_lamp", "Crystal Lamp"}, {"gold ore", "Gold Ore"}, {"air", "Air"}, {"a_b_c", "A B C"},
        {"x__y", "X  Y"},                  {"", ""},                 {"Unknown", "Unknown"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(FloatingTextSystem::DisplayName(name), shown) << name;
}

TEST_F(FloatingTextSystemTest, TheFirstPickupOfAMaterialIsNewUntilTheNextWorld) {
    // The first pickup of a material reads "New!", is big and lasts 3 s in its own colour. Repeats
    // read "+ name" for 2.2 s. Novelty is tracked per material, so the first ore after a lamp is
    // new too.
    m_Texts.AddPickup(5.0f, 6.0f, kLamp);
    m_Texts.AddPickup(5.0f, 6.0f, kLamp);
    m_Texts.AddPickup(5.0f, 6.0f, kOre);
    ASSERT_EQ(m_Texts.Texts().size(), 3u);
    const FloatingText& first = m_Texts.Texts()[0];
    EXPECT_EQ(first.text, "New! Crystal Lamp");
    EXPECT_EQ(first.colour, FloatingTextSystem::kNewPickupColour);
    EXPECT_TRUE(first.big);
    EXPECT_FLOAT_EQ(first.lifetime, 3.0f);
    EXPECT_EQ(first.material, kLamp);
    const FloatingText& again = m_Texts.Texts()[1];
    EXPECT_EQ(again.text, "+ Crystal Lamp");
    EXPECT_EQ(again.colour, FloatingTextSystem::kPickupColour);
    EXPECT_FALSE(again.big);
    EXPECT_FLOAT_EQ(again.lifetime, 2.2f);
    EXPECT_EQ(m_Texts.Texts()[2].text, "New! Gold Ore");

    // Clear drops the texts and also forgets which materials were seen, so the lamp is new again
    // afterwards.
    m_Texts.Clear();
    EXPECT_TRUE(m_Texts.Texts().empty());
    m_Texts.AddPickup(5.0f, 6.0f, kLamp);
    EXPECT_EQ(m_Texts.Texts()[0].text, "New! Crystal Lamp");
}

TEST_F(FloatingTextSystemTest, ThePickupFlashRunsForSixTenthsOfASecond) {
    m_Texts.AddPickup(0.0f, 0.0f, kOre);
    std::uint8_t material = 0;
    // The flash reports its material through the out parameter and starts at full strength on the
    // pickup.
    EXPECT_FLOAT_EQ(FloatingTextSystem::GetPickupFlash(material), 1.0f);
    EXPECT_EQ(material, kOre);
    // The flash falls linearly over 0.6 s: 0.3 s gives 0.5, 0.6 s gives exactly 0, and it does not
    // go below 0 after that.
    m_Texts.Update(0.3f);
    EXPECT_NEAR(FloatingTextSystem::GetPickupFlash(material), 0.5f, 1e-5f);
    m_Texts.Update(0.3f);
    EXPECT_EQ(FloatingTextSystem::GetPickupFlash(material), 0.0f);
    m_Texts.Update(0.2f);
    EXPECT_EQ(FloatingTextSystem::GetPickupFlash(material), 0.0f);
    EXPECT_EQ(material, kOre);  // the last material stays known
}

TEST_F(FloatingTextSystemTest, DamageNumbersDriftToAlternateSidesAndStopTheGameBriefly) {
    // Settling first means each freeze comes from a single hit: 0.032 s for a normal number and
    // 0.075 s for a critical one.
    SettleHitStop();
    m_Texts.AddDamageNumber(0.0f, 0.0f, "12", 0xffffffffu, false);
    EXPECT_FLOAT_EQ(HitStop::RemainingFreeze(), 0.032f);
    SettleHitStop();
    m_Texts.AddDamageNumber(0.0f, 0.0f, "40", 0xffffffffu, true);
    EXPECT_FLOAT_EQ(HitStop::RemainingFreeze(), 0.075f);
    // This third number is added without settling; only its colour, drift and phase are checked.
    m_Texts.AddDamageNumber(0.0f, 0.0f, "7", 0xff0000ffu, false);
    const auto& texts = m_Texts.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].kind, FloatingText::kDamage);
    EXPECT_FLOAT_EQ(texts[0].lifetime, 1.15f);
    EXPECT_EQ(texts[1].kind, FloatingText::kCritical);
    EXPECT_EQ(texts[1].colour, FloatingTextSystem::kCriticalColour);
    EXPECT_FLOAT_EQ(texts[1].lifetime, 1.45f);
    EXPECT_EQ(texts[2].colour, 0xff0000ffu);
    // Each drift magnitude lies between 14 and 25, and its sign flips from each number to the
    // next. The phase stays between 0 and just under 2π.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_GE(std::fabs(texts[i].drift), 14.0f);
        EXPECT_LE(std::fabs(texts[i].drift), 25.0f);
        EXPECT_GE(texts[i].phase, 0.0f);
        EXPECT_LE(texts[i].phase, 6.27f + 1e-5f);
        if (i > 0) {
            EXPECT_LT(texts[i].drift * texts[i - 1].drift, 0.0f) << i;  // opposite sides
        }
    }
}

TEST_F(FloatingTextSystemTest, TextsRiseAndAreRemovedWhenTheirTimeIsUp) {
    m_Texts.AddText(0.0f, 0.0f, "plain", 0xffffffffu, false);
    m_Texts.AddDamageNumber(10.0f, 0.0f, "9", 0xffffffffu, false);
    // Drift is read before the update because the update both moves x by the old drift times dt
    // and shrinks the drift by a factor of 1 - 1.6 dt.
    const float drift = m_Texts.Texts()[1].drift;
    m_Texts.Update(0.5f);
    ASSERT_EQ(m_Texts.Texts().size(), 2u);
    // A plain text rises 30 units per second, so it has risen 15 after 0.5 s.
    EXPECT_FLOAT_EQ(m_Texts.Texts()[0].rise, 15.0f);
    const FloatingText& damage = m_Texts.Texts()[1];
    EXPECT_FLOAT_EQ(damage.rise, (78.0f - 62.0f * 0.5f / 1.15f) * 0.5f);  // with its age after the update
    EXPECT_FLOAT_EQ(damage.x, 10.0f + drift * 0.5f);
    EXPECT_FLOAT_EQ(damage.drift, drift * (1.0f - 1.6f * 0.5f));
    m_Texts.Update(0.65f);  // the damage number's age reaches its lifetime: gone in this update
    ASSERT_EQ(m_Texts.Texts().size(), 1u);
    EXPECT_EQ(m_Texts.Texts()[0].text, "plain");
    m_Texts.Update(0.35f);  // 1.5 s exactly
    EXPECT_TRUE(m_Texts.Texts().empty());
}

TEST_F(FloatingTextSystemTest, LayoutFadesPopsAndCentresEachText) {
    Camera camera;  // centre (0, 0), zoom 1, one pixel per cell
    struct Case {
        const char* what;
        std::uint8_t kind;
        bool big;
        std::uint8_t material;
        float age, lifetime;
        float alpha, scale, fontSize;
    };
    // Plain alpha follows the fraction of life lived. It rises over the first tenth (0.06 / 1.5 =
    // 0.04, alpha 0.4), then falls over the other nine tenths, so at 1.05 / 1.5 = 0.7 it is 1 -
    // 0.6 / 0.9. A big text's scale grows from 0.5 over its first 0.15 of life.
    const Case cases[] = {
        {"plain fading in", FloatingText::kPlain, false, 0, 0.06f, 1.5f, 0.4f, 1.0f, 13.0f},
        {"plain just faded in", FloatingText::kPlain, false, 0, 0.3f, 1.5f, 1.0f - 0.1f / 0.9f, 1.0f, 13.0f},
        {"plain fading out", FloatingText::kPlain, false, 0, 1.05f, 1.5f, 1.0f - 0.6f / 0.9f, 1.0f, 13.0f},
        {"big popping in", FloatingText::kPlain, true, 0, 0.16f, 2.0f, 0.8f, 0.5f + 0.5f * 0.08f / 0.15f, 0.0f},
        {"pickup with a material", FloatingText::kPlain, false, kOre, 1.1f, 2.2f, 1.0f - 0.4f / 0.9f, 1.0f, 17.0f},
        {"damage popping", FloatingText::kDamage, false, 0, 0.0f, 1.0f, 1.0f, 0.45f, 24.0f * 0.45f},
        {"damage at its peak", FloatingText::kDamage, false, 0, 0.12f, 1.0f, 1.0f, 1.5f, 36.0f},
        {"damage settling", FloatingText::kDamage, false, 0, 0.26f, 1.0f, 1.0f, 1.0f, 24.0f},
        {"damage fading", FloatingText::kDamage, false, 0, 0.8f, 1.0f, 1.0f - 0.1f / 0.3f, 1.0f - 0.14f * 0.54f / 0.74f, 0.0f},
        {"critical at its peak", FloatingText::kCritical, false, 0, 0.12f, 1.0f, 1.0f, 1.5f, 51.0f},
    };
    // Damage numbers with a 1 s life pop from scale 0.45 to 1.5 at 0.12 s and settle to 1 by 0.26
    // s. They then shrink toward 0.86 while fading over the last 0.3 s: at 0.8 s, alpha is 1 - 0.1
    // / 0.3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FloatingText text;
        text.x = 10.0f;
        text.y = 20.0f;
        text.rise = 5.0f;
        text.age = c.age;
        text.lifetime = c.lifetime;
        text.kind = c.kind;
        text.big = c.big;
        text.material = c.material;
        text.colour = 0x80ffffffu;
        // Each text is anchored at (10, 20) with rise 5 and half-alpha white, and its width is 100
        // px at the 13 px font.
        const FloatingTextLook look = FloatingTextSystem::Layout(text, camera, 800, 600, 100.0f, 13.0f, false);
        EXPECT_NEAR(look.alpha, c.alpha, 1e-5f);
        EXPECT_NEAR(look.scale, c.scale, 1e-5f);
        // A case with fontSize 0 takes the base font times the scale: 24 for damage numbers, 13
        // for the rest.
        const float baseSize = c.kind == FloatingText::kDamage ? 24.0f : 13.0f;
        const float fontSize = c.fontSize > 0.0f ? c.fontSize : baseSize * c.scale;
        EXPECT_NEAR(look.fontSize, fontSize, 1e-4f);
        // The cast truncates, so the alpha byte is the whole part of 128 times the expected alpha,
        // and the colour bits stay white.
        EXPECT_EQ(look.colour >> 24, static_cast<std::uint32_t>(128.0f * c.alpha));
        EXPECT_EQ(look.colour & 0xFFFFFFu, 0xFFFFFFu);
        // Critical numbers shake, so their position is checked in a test of its own.
        if (c.kind != FloatingText::kCritical) {
            // Centred on the projected anchor, raised by its rise; width scaled from the 13 px font.
            EXPECT_NEAR(look.x, 410.0f - 100.0f * fontSize / 13.0f / 2.0f, 1e-3f);
            // The anchor projects to (400 + 10, 300 + 20 - 5) = (410, 315); subtracting half the
            // font size centres the text vertically.
            EXPECT_NEAR(look.y, 315.0f - fontSize / 2.0f, 1e-3f);
        }
        EXPECT_EQ(look.outlined, c.kind != FloatingText::kPlain);
        // Only outlined kinds glow, and only while their scale exceeds 1.05, which means during
        // the pop.
        EXPECT_EQ(look.glows, c.kind != FloatingText::kPlain && c.scale > 1.05f);
    }
}

TEST_F(FloatingTextSystemTest, DamageNumbersGetAnOutlineAndAGlowWhilePopping) {
    Camera camera;
    FloatingText text;
    text.kind = FloatingText::kDamage;
    text.lifetime = 1.0f;
    text.age = 0.12f;  // scale 1.5, font 36
    text.colour = 0xff2040ffu;
    const FloatingTextLook look = FloatingTextSystem::Layout(text, camera, 800, 600, 20.0f, 13.0f, false);
    // The outline is 0.085 of the font size: 0.085 x 36 = 3.06 px.
    EXPECT_NEAR(look.outline, 0.085f * 36.0f, 1e-4f);
    EXPECT_EQ(look.glowColour, 0x462040ffu);  // alpha (1.5 - 1) x 70 x 2 = 70
    text.age = 0.5f;
    text.lifetime = 100.0f;  // font 24 x 0.45: the outline stays at least 1.5 px
    // With this long life the number is still at scale 0.45, so the font is 10.8 px and 0.085 x
    // 10.8 = 0.918 is raised to the 1.5 px floor.
    EXPECT_NEAR(FloatingTextSystem::Layout(text, camera, 800, 600, 20.0f, 13.0f, false).outline, 1.5f, 1e-5f);
}

TEST_F(FloatingTextSystemTest, CriticalNumbersShakeOnlyInTheFirstThirdOfTheirLife) {
    Camera camera;
    FloatingText text;
    text.kind = FloatingText::kCritical;
    text.lifetime = 1.45f;
    text.phase = 1.0f;
    // This measures the distance from where an unshaken text would sit: x 400 with no text width,
    // and y centred on 300.
    const auto offset = [&](float age) {
        text.age = age;
        const FloatingTextLook look = FloatingTextSystem::Layout(text, camera, 800, 600, 0.0f, 13.0f, false);
        return std::fabs(look.x - 400.0f) + std::fabs(look.y + look.fontSize / 2.0f - 300.0f);
    };
    EXPECT_GT(offset(0.1f), 0.01f);
    // Just past a third of the 1.45 s life the shake has stopped, so the offset is exactly zero.
    EXPECT_FLOAT_EQ(offset(1.45f / 3.0f + 0.01f), 0.0f);
    EXPECT_FLOAT_EQ(offset(1.2f), 0.0f);
}

TEST_F(FloatingTextSystemTest, AnIconGoesBeforeTheTextAndTheGroupIsCentred) {
    Camera camera;
    camera.m_Zoom = 2.0f;
    FloatingText text;
    text.x = 10.0f;
    text.y = 20.0f;
    text.material = kOre;
    text.lifetime = 2.2f;
    text.age = 1.0f;
    const FloatingTextLook look = FloatingTextSystem::Layout(text, camera, 800, 600, 60.0f, 13.0f, true);
    // Anchor at (420, 340); icon 18 px, gap 4, text 60 x 17/13 px.
    const float width = 60.0f * 17.0f / 13.0f;
    // At zoom 2 the anchor is (400 + 2 x 10, 300 + 2 x 20). The icon, the 4 px gap and the scaled
    // text form one group centred on that x.
    const float left = 420.0f - (18.0f + 4.0f + width) / 2.0f;
    ASSERT_TRUE(look.icon);
    EXPECT_NEAR(look.iconMinX, left, 1e-3f);
    EXPECT_NEAR(look.iconMaxX, left + 18.0f, 1e-3f);
    // The 18 px icon is centred on anchor y 340, spanning 331 to 349.
    EXPECT_NEAR(look.iconMinY, 331.0f, 1e-3f);
    EXPECT_NEAR(look.iconMaxY, 349.0f, 1e-3f);
    // The text begins after the icon and gap (18 + 4 = 22) and is centred on y 340 at its 17 px
    // font.
    EXPECT_NEAR(look.x, left + 22.0f, 1e-3f);
    EXPECT_NEAR(look.y, 340.0f - 8.5f, 1e-3f);
}
