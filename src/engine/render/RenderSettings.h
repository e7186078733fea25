#pragma once

#include "engine/core/Color.h"

namespace Engine {

// Light, fog and sky shared by every camera of a run.
struct RenderSettings {
    Color ambientLight{0.35f, 0.35f, 0.4f, 1};
    // Linear fog between two distances from the eye, in world units.
    bool fog = false;
    Color fogColor{0.75f, 0.82f, 0.9f, 1};
    float fogStart = 50;
    float fogEnd = 300;
    // The sky that cameras with skybox clearing draw: a gradient from the horizon up and down.
    Color skyTop{0.25f, 0.45f, 0.85f, 1};
    Color skyHorizon{0.75f, 0.82f, 0.9f, 1};
    Color skyBottom{0.35f, 0.35f, 0.38f, 1};

    bool operator==(const RenderSettings&) const = default;
};

}  // namespace Engine
