// AssemblyCanvas: the vehicle part table and the canvas operations (the painting rules are still
// to come with the Assembly Table).
#include "gameplay/AssemblyCanvas.h"

#include <array>

namespace {

const std::array<VehiclePartDef, 5>& VehicleParts() {
    static const std::array<VehiclePartDef, 5> parts = {{
        {26, 3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9},
        {27, 2, 2, {1, 1, 1, 1}, 4},
        {28, 3, 3, {0, 1, 0, 1, 1, 1, 0, 1, 0}, 5},  // a plus: the centre row and column
        {29, 2, 3, {1, 1, 1, 1, 1, 1}, 6},           // 2 wide, 3 high
        {83, 2, 2, {1, 1, 1, 1}, 4},
    }};
    return parts;
}

} // namespace

const VehiclePartDef* AssemblyCanvas::FindVehiclePart(std::uint8_t material) {
    for (const VehiclePartDef& part : VehicleParts()) {
        if (part.material == material) return &part;
    }
    return nullptr;
}

void AssemblyCanvas::Resize(int, int) {}
std::uint8_t AssemblyCanvas::GetCell(int, int) const { return 0; }
void AssemblyCanvas::SetCell(int, int, std::uint8_t) {}
void AssemblyCanvas::FloodFill(int, int, std::uint8_t) {}
bool AssemblyCanvas::IsEmpty() const { return true; }
void AssemblyCanvas::Clear() {}
int AssemblyCanvas::CountFilled() const { return 0; }
bool AssemblyCanvas::Contains(std::uint8_t) const { return false; }
std::vector<std::pair<std::uint8_t, std::int32_t>> AssemblyCanvas::ComputeCost() const { return {}; }
