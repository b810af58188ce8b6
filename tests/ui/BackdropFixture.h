// BackdropFixture: the systems a menu backdrop world lives in, without a window or GL.
//
// The shipped material table (the backdrop's rules name shipped ids), a world with an optional
// generator, a sound manager that records every name asked of it, and the backdrop over them.
// Particles and drops cannot build their programs here; their pools still work.
#pragma once

#include "audio/SFXManager.h"
#include "core/Camera.h"
#include "creatures/AnimalSystem.h"
#include "gameplay/DropSystem.h"
#include "gameplay/Player.h"
#include "render/ParticleSystem.h"
#include "ui/MenuBackdropWorld.h"
#include "world/CellSimulation.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class BackdropFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(MaterialDatabase::Load(std::string(ORVANE_SOURCE_DIR) + "/data/materials.json"));
    }

    void SetUp() override { m_Sfx.RecordRequestsInto(&m_Sounds); }
    void TearDown() override { m_Sfx.RecordRequestsInto(nullptr); }

    // The region's materials, rows from the top.
    std::vector<std::uint8_t> RegionMaterials() const {
        std::vector<std::uint8_t> cells(static_cast<std::size_t>(MenuBackdropWorld::kCellCount));
        for (int y = MenuBackdropWorld::kMinY; y <= MenuBackdropWorld::kMaxY; ++y) {
            for (int x = MenuBackdropWorld::kMinX; x <= MenuBackdropWorld::kMaxX; ++x) {
                cells[static_cast<std::size_t>(MenuBackdropWorld::RegionIndex(x, y))] = m_World.GetCell(x, y).material;
            }
        }
        return cells;
    }

    int Count(const std::string& sound) const {
        return static_cast<int>(std::count(m_Sounds.begin(), m_Sounds.end(), sound));
    }

    std::uint8_t At(int x, int y) const { return m_World.GetCell(x, y).material; }

    World m_World;
    Camera m_Camera;
    Player m_Player;
    AnimalSystem m_Animals;
    ParticleSystem m_Particles;
    DropSystem m_Drops;
    CellSimulation m_Cells;
    SFXManager m_Sfx;
    std::vector<std::string> m_Sounds;  // every sound asked for, in order
    MenuBackdropWorld m_Backdrop{
        MenuBackdropSystems{&m_World, &m_Camera, &m_Player, &m_Animals, &m_Particles, &m_Drops, &m_Cells, &m_Sfx}};
};
