// OverlayProjection: where the interface drawn over the world puts a world point, and how dark the
// sleep fade makes the screen.
//
// Every overlay over the world projects with the camera's zoom times its pixel scale (the UI
// scale) and leaves the shake out, so labels and prompts hold still while the world shakes.
#pragma once

class Camera;

struct ScreenPoint {
    float x = 0.0f;  // pixels from the left
    float y = 0.0f;  // pixels from the top
};

// ((x - camera x) * zs + width / 2, (y - camera y) * zs + height / 2) with zs = zoom * pixel scale.
ScreenPoint ProjectToScreen(const Camera& camera, float worldX, float worldY, float width, float height);

// The black veil of sleeping: int(min(|fade|, 1) * 255); 0 for a fade that is not a number.
int SleepFadeAlpha(float fade);
