// Application swing step (24): the left button swings the held tool at the aim point.
//
// A swing ticks every 0.1 s from its first frame on; a tick frame is for hitting, and every frame
// between ticks digs. The hits on creatures, bosses and animals, the destructible sprites and the
// bow arrive with their systems: until then a tick hits nothing and no sprite takes a hit.
#include "app/Application.h"

#include "core/FloatToInt.h"
#include "core/Logger.h"
#include "gameplay/ItemRegistry.h"
#include "gameplay/ToolDigging.h"
#include "world/MaterialDatabase.h"

#include <cmath>

namespace {

constexpr int kLeftButton = 1;
constexpr float kSwingTick = 0.1f;            // seconds between hits of a swing
constexpr float kWhooshInterval = 0.22f;
constexpr float kBareReach = 0.7f;            // share of the radius reached without a tool item in hand
constexpr float kHitDamagePerPower = 0.25f;   // hit damage per point of base power
constexpr float kRefusedShake = 0.8f;         // the tool bounces off what it cannot dig
constexpr float kResistanceShake = 0.3f;      // shake per point of resistance felt above this
constexpr float kBreakShake = 2.5f;

// The tools that act on their own button rules, not by swinging.
bool Swings(ToolType type) {
    return type != ToolType::Bow && type != ToolType::Pump && type != ToolType::Flamethrower &&
           type != ToolType::FreezeWand;
}

} // namespace

bool Application::SwingAllowed(const UiCapture& capture) const {
    // No animal or eagle can be ridden and no vehicle boarded yet, and the assembly canvas is
    // never stamped into the world: the mouse and the tool decide.
    return m_EditorPlayState == EditorPlayState::Playing && !capture.wantsMouse && m_Input.IsMouseDown(kLeftButton) &&
           Swings(ToolDatabase::Get(m_CurrentTool).type);
}

void Application::UpdateSwing(float dt, const UiCapture& capture) {
    if (m_EditorPlayState != EditorPlayState::Playing) return;
    if (!SwingAllowed(capture)) {
        m_SwingTimer = kSwingTick;  // the next swing hits on its first frame
        return;
    }

    ToolDef tool = ToolDatabase::Get(m_CurrentTool);
    const int active = m_Inventory.activeSlot;
    const bool toolInHand = active >= 0 && active < Inventory::kSlotCount &&
                            m_Inventory.slots[static_cast<std::size_t>(active)].item >= ItemRegistry::kFirstItemId &&
                            ItemRegistry::GetItemInfo(m_Inventory.slots[static_cast<std::size_t>(active)].item).isTool;
    if (!toolInHand) tool.radius *= kBareReach;

    m_SwingTimer += dt;
    const bool tick = m_SwingTimer >= kSwingTick;
    if (tick) m_SwingTimer = std::fmod(m_SwingTimer, kSwingTick);
    m_WhooshTimer -= dt;
    if (tick && m_WhooshTimer <= 0.0f) {
        PlaySound("swing_whoosh");
        m_WhooshTimer = kWhooshInterval;
    }

    if (tick) {
        m_SwingDamageCarry += tool.base_power * kHitDamagePerPower;
        const int whole = static_cast<int>(m_SwingDamageCarry);
        m_SwingDamageCarry -= static_cast<float>(whole);
        HitAtAim(tool.radius, std::max(whole, 1));
    } else {
        DigAtAim(tool, dt);
    }
    m_Player.swing = 1.0f;
    WearHeldTool(dt);
}

void Application::HitAtAim(float /*radius*/, int /*damage*/) {
    // Creatures, the Guardian, the bosses and animals take the tick's hit once they exist.
}

bool Application::DamageSprites(float x, float y, float radius, const ToolDef& tool, float dt) {
    return m_SpriteManager.DamageAt(x, y, radius, ToolDigging::SpriteTool(tool), dt);
}

void Application::DigAtAim(const ToolDef& tool, float dt) {
    const float aimX = m_Player.aimX;
    const float aimY = m_Player.aimY;
    if (!DamageSprites(aimX, aimY, tool.radius, tool, dt)) {
        DigWithTool(m_World, aimX, aimY, tool, dt, &m_Particles, &m_Drops, &m_Sfx);
        m_Ftue.NotifyEvent(FtueEvent::Dig, dt);
    }
    // What the hand feels: a bounce off what the tool cannot dig, a jolt from a tough material.
    const Cell cell = m_World.GetCell(FloorToInt(aimX), FloorToInt(aimY));
    if (cell.material == 0) return;
    const Material& material = MaterialDatabase::Get(cell.material);
    if (!tool.CanDig(material)) {
        m_Particles.EmitDustPuff(aimX, aimY);
        m_Camera.AddShake(kRefusedShake);
        return;
    }
    const float resistance = ToolDigging::Resistance(material, tool.type);
    if (resistance > kResistanceShake) m_Camera.AddShake(resistance * kResistanceShake);
}

void Application::WearHeldTool(float dt) {
    if (m_CurrentTool == 0 || !(ToolDatabase::Get(m_CurrentTool).max_durability > 0.0f)) return;
    const int active = m_Inventory.activeSlot;
    if (active < 0 || active >= Inventory::kSlotCount) return;
    const InventorySlot& slot = m_Inventory.slots[static_cast<std::size_t>(active)];
    if (slot.IsEmpty() || slot.item < ItemRegistry::kFirstItemId || slot.durability < 0.0f) return;
    // One point per second of swinging.
    if (!m_Inventory.WearSlot(active, dt)) return;
    m_Particles.EmitSmallMaterialBurst(m_Player.aimX, m_Player.aimY, 0);
    m_Particles.EmitDustPuff(m_Player.aimX, m_Player.aimY);
    m_Camera.AddShake(kBreakShake);
    m_CurrentTool = 0;
    m_FloatingTexts.AddText(m_Player.x, m_Player.y - 12.0f, "Tool broke! Press [C] to craft a new one.", 0xFFCC66FFu, false);
    Logger::Log(LogLevel::INFO, "Tool broke!");
}
