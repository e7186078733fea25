#pragma once

// Private to the physics package.

#include <btBulletCollisionCommon.h>

namespace Engine::detail {

// Whether two objects' shapes, where they stand in `world`, touch or overlap. Two convex shapes
// are settled by the distance of their cores alone: an overlap needs no depth, and the depth
// search a contact test runs for every overlapping pair costs some twenty times as much.
bool ShapesTouch(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b);

}  // namespace Engine::detail
