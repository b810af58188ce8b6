// MatterFakes: stand-ins for what blasts and bodies touch above the world, recording each touch.
#pragma once

#include "world/CreatureHits.h"
#include "world/LightSink.h"
#include "world/ParticleEmitter.h"
#include "world/TextEmitter.h"
#include "world/WorldPlayer.h"

#include <cstdint>
#include <string>
#include <vector>

// A player box at (x, y) that records the blast damage it is asked to take.
class FakePlayer : public WorldPlayer {
public:
    FakePlayer(float px, float py) : x(px), y(py) {}
    float GetX() const override { return x; }
    float GetY() const override { return y; }
    void MoveY(float dy) override { y += dy; }
    bool IsBlastImmune() const override { return immune; }
    void TakeBlastDamage(int damage) override { damages.push_back(damage); }

    float x;
    float y;
    bool immune = false;
    std::vector<int> damages;
};

// Creatures that record every hit and report a fixed number hit.
class FakeCreatures : public CreatureHits {
public:
    struct Hit {
        float x, y, radius;
        int damage;
    };
    bool HitInRadius(float x, float y, float radius, int damage, int* hitCount) override {
        hits.push_back({x, y, radius, damage});
        if (hitCount) *hitCount = reportHits;
        return false;
    }
    std::vector<Hit> hits;
    int reportHits = 0;
};

class CountingParticles : public ParticleEmitter {
public:
    void EmitSmallMaterialBurst(float, float, std::uint8_t) override { ++small; }
    void EmitMaterialBurst(float, float, std::uint8_t material) override { full.push_back(material); }
    int small = 0;
    std::vector<std::uint8_t> full;
};

class RecordingTexts : public TextEmitter {
public:
    struct Text {
        float x, y;
        std::string text;
        std::uint32_t colour;
        bool big;
    };
    void AddText(float x, float y, const std::string& text, std::uint32_t colour, bool big) override {
        texts.push_back({x, y, text, colour, big});
    }
    std::vector<Text> texts;
};

class RecordingLights : public LightSink {
public:
    void AddLight(const PointLight& light) override { lights.push_back(light); }
    std::vector<PointLight> lights;
};
