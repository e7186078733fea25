#pragma once

#include <string_view>

namespace Engine {

class SceneObject;
class Transform;

// A new tree from the template at `templateAddress` (see Template), under `parent` or in the
// scene that new objects join. Throws LoadException for an unknown address or bad content.
SceneObject& Instantiate(std::string_view templateAddress, Transform* parent = nullptr);

// A copy of a live tree: the same objects, the same components (registered types only) with the
// same field values, read through their field lists. References that point inside `original`
// point into the copy; those that point outside stay as they are. The copy is built held and
// released at the end, like a template's. Throws InvalidOperationException for a destroyed
// original or a component type that is not registered.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);

}  // namespace Engine
