// BackgroundRenderer: the parallax layers (drawing still to come).
#include "render/BackgroundRenderer.h"

void BackgroundRenderer::Render(const Camera&, const Window&, float, const DayNightCycle&, int, float, float) {}
