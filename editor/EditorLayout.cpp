// EditorLayout: construction, start-up and registration.
#include "editor/EditorLayout.h"

#include "core/Logger.h"
#include "editor/EditorStyle.h"

#include <cstring>

// The array starts all zero and strncpy copies at most 511 bytes, so the last byte stays NUL even
// for a longer default.
EditorLayout::EditorLayout() {
    std::strncpy(m_BuildOutputDir, kDefaultBuildOutputDir, sizeof(m_BuildOutputDir) - 1);
}

void EditorLayout::Initialize() {
    // The sink goes in before anything else here logs, so the console's own list already holds the
    // "initialized" line below.
    m_Console.Initialize();
    m_BottomPanelHeight = kDefaultBottomPanelHeight;
    // GetStyle needs a live Dear ImGui context, hence the rule that Initialize runs only after it
    // exists.
    EditorStyle::Apply(ImGui::GetStyle());
    Logger::Log(LogLevel::INFO, "EditorLayout initialized.");
}

// A null pointer is dropped without a word, so both vectors hold only non-null entries.
void EditorLayout::RegisterEditableSystem(std::unique_ptr<IEditableSystem> system) {
    if (system) m_EditableSystems.push_back(std::move(system));
}

void EditorLayout::RegisterWorldComponent(std::unique_ptr<IWorldComponent> component) {
    if (component) m_WorldComponents.push_back(std::move(component));
}

void EditorLayout::Draw(World& /*world*/, WorldRenderer& /*worldRenderer*/, WorldViewOverlays* /*overlays*/) {}
void EditorLayout::DrawAssetBrowser() {}
void EditorLayout::DrawTextureManager() {}
void EditorLayout::DrawWeatherHUD() {}
