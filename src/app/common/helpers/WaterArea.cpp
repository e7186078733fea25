/*
 * Names the link to the look setter for the engine's field visitor and registers the component.
 */
#include "app/common/helpers/WaterArea.h"

#include "engine/assets/ComponentRegistry.h"

namespace Assets::Scripts::Water {

void WaterArea::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("waterProperties", waterProperties);
}

}  // namespace Assets::Scripts::Water

ENGINE_REGISTER_COMPONENT(Assets::Scripts::Water::WaterArea);
