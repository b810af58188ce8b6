// FloatingTextSystem in a user-interface frame: texts go into the background draw list, damage
// numbers with their outline and glow.
#include "core/Camera.h"
#include "render/FloatingTextSystem.h"
#include "tests/support/GlTestContext.h"

#include <imgui.h>

#include <gtest/gtest.h>

using FloatingTextSystemGlTest = GlTestContext;

TEST_F(FloatingTextSystemGlTest, FloatingTextsGoIntoTheBackgroundDrawList) {
    CreateContext(320, 240);
    FloatingTextSystem texts;
    texts.Initialize();
    Camera camera;
    m_Renderer.BeginFrame(m_Window);
    ImDrawList* background = ImGui::GetBackgroundDrawList();
    const int before = background->VtxBuffer.Size;
    texts.Render(camera, m_Window);  // nothing to draw
    EXPECT_EQ(background->VtxBuffer.Size, before);
    texts.AddText(0.0f, 0.0f, "Hello", 0xffffffffu, false);
    texts.Update(0.5f);
    texts.Render(camera, m_Window);
    const int plain = background->VtxBuffer.Size - before;
    EXPECT_GT(plain, 0);
    texts.AddDamageNumber(0.0f, 0.0f, "Hello", 0xffffffffu, false);
    texts.Update(0.12f);  // popping: glow rings, outline and the text
    const int withDamage = background->VtxBuffer.Size;
    texts.Render(camera, m_Window);
    EXPECT_GT(background->VtxBuffer.Size - withDamage, 10 * plain);
    ImGui::Render();
}
