// WaterStyle: the one table of water foam colours, foam shades and depth fade.
//
// Cell colouring reads it, the cell simulation steers foam with it and a tuning panel edits it
// live through the mutable reference, on the main thread. Readers take no lock: the values are set
// before the first chunk is coloured and change afterwards only from the main thread.
#pragma once

#include <cstdint>

struct WaterStyle {
    std::uint8_t seaFoam[3] = {235, 246, 255};    // "Sea foam": foam colour of ocean water
    std::uint8_t freshFoam[3] = {214, 236, 222};  // "Fresh foam": foam colour of other water
    std::uint8_t seaDeep[3] = {10, 22, 64};       // "Sea deep": colour deep ocean water fades toward
    std::uint8_t seaSurfaceFoam = 110;            // "Sea surface foam": shade of ocean water under air
    std::uint8_t freshSurfaceFoam = 80;           // "Fresh surface foam": shade of other water under air
    std::uint8_t contactFoam = 60;                // "Contact foam": shade of water touching powder or solid
    std::uint8_t churnBoost = 30;                 // "Churn boost": added to the target of moving water
    std::uint8_t foamAttackPerTick = 10;          // "Foam attack/tick": rise of the shade per step
    std::uint8_t foamDecayPerTick = 4;            // "Foam decay/tick": fall of the shade per step
    float depthFadeRange = 220.0f;                // "Depth fade range": cells over which the sea darkens
    float depthStrength = 0.55f;                  // "Depth strength": largest fraction of that fade
    float seaShimmerX = 1.4f;                     // "Sea shimmer x": horizontal shimmer of the sea
    int seaLevel = 30;                            // world row at which the depth fade starts
};

WaterStyle& GetWaterStyle();
