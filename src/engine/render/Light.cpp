/*
 * Registers a light with the current RenderWorld for as long as it is enabled, and takes its
 * direction from the transform, so turning the object turns the light.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

namespace Engine {

glm::vec3 Light::Direction() const {
    return GetTransform().Forward();
}

void Light::OnEnable() {
    RenderWorld::Current().Add(*this);
}
void Light::OnDisable() {
    RenderWorld::Current().Remove(*this);
}

void Light::DescribeFields(FieldVisitor& fields) {
    fields.Field("color", color_);
    fields.Field("intensity", intensity_);
}

}  // namespace Engine
