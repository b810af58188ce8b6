// GodRayRenderer: light shafts (drawing still to come).
#include "render/GodRayRenderer.h"

void GodRayRenderer::Render(const World&, const Camera&, const Window&, float, const DayNightCycle&,
                            const LightingSystem&) {}
