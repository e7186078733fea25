/*
 * Switches off collisions between layer pairs in the current physics world; pairs not named here
 * are left as they stand.
 */
#include "app/game/layout/RaceLayers.h"

#include "engine/physics/PhysicsWorld.h"

namespace App::Game {

void RaceLayers::Apply() {
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Current();
    world.IgnoreLayerCollision(kCar, kCar);
    world.IgnoreLayerCollision(kSensor, kSensor);
    world.IgnoreLayerCollision(kSensor, kRoad);
    world.IgnoreLayerCollision(kSensor, kCourse);
    // kCourse is absent from this list, so a launched body can still land.
    for (int other : {kCar, kSensor, kRoad, kFlying}) world.IgnoreLayerCollision(kFlying, other);
}

}  // namespace App::Game
