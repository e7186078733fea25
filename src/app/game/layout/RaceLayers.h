#pragma once

#include "engine/physics/RaycastHit.h"

namespace App::Game {

// The physics layers of a race. A car's solid capsule is on kCar and meets the road, the course
// objects (default layer) and the other cars' sensors; its sensor box, a trigger on kSensor,
// meets only the other cars' capsules. So one collider per car reaches each course object, and
// cars never push one another.
struct RaceLayers {
    static constexpr int kCourse = 0;
    static constexpr int kCar = 8;
    static constexpr int kSensor = 9;
    static constexpr int kRoad = 10;
    // A launched body: it meets the course objects (the landing field) and nothing else.
    static constexpr int kFlying = 11;
    // What the ground ray sees: everything but the cars themselves.
    static constexpr Engine::LayerMask kGroundRayMask =
        Engine::kDefaultRaycastLayers & ~(Engine::LayerMask{1} << kCar) &
        ~(Engine::LayerMask{1} << kSensor) & ~(Engine::LayerMask{1} << kFlying);

    // Sets the current run's collision matrix for a race.
    static void Apply();
};

}  // namespace App::Game
