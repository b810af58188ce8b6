// GlTestContext: a real window with an OpenGL 4.1 core context for tests that need the GPU path.
//
// Built the way the game builds it (SDL, Window::Create, Renderer::Initialize), so the shared GL
// entry points are loaded. A test that cannot get a context fails; it never skips.
#pragma once

#include "core/Renderer.h"
#include "core/Window.h"
#include "tests/support/TempDir.h"

#include <initializer_list>
#include <memory>
#include <span>

#include <gtest/gtest.h>

class GlTestContext : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window at the given size; call from a test or SetUp of a derived fixture.
    void CreateContext(int width = 320, int height = 240);

    // The user interface writes "imgui.ini" into the working directory: keep it out of the tree.
    TempDir m_WorkDir{"orvane-gl"};
    std::unique_ptr<ScopedWorkingDir> m_InWorkDir;
    Window m_Window;
    Renderer m_Renderer;
    bool m_SdlStarted = false;
};

// The kinds of GL object a renderer owns.
enum class GlObject { Program, VertexArray, Buffer, Texture };

// Expects names[i] to be no live object of kind kinds[i] in the current context: what a
// renderer's Shutdown (or a second Initialize) must leave of the objects it made.
void ExpectGlObjectsReleased(std::initializer_list<GlObject> kinds, std::span<const unsigned> names);
