/*
 * Swaps a component's settings into the run's shared ones on enable, saving what was there, and
 * undoes that on disable if nothing has replaced them since.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/render/RenderWorld.h"

namespace Engine {

void SceneRenderSettings::OnEnable() {
    RenderSettings& current = RenderWorld::Current().Settings();
    previous_ = current;
    current = settings;
    applied_ = true;
}

void SceneRenderSettings::OnDisable() {
    // Without an OnEnable before it, previous_ holds nothing saved, so there is nothing to put
    // back.
    if (!applied_) return;
    applied_ = false;
    // The test is by value: a change to either side since enabling leaves the shared settings as
    // they are.
    RenderSettings& current = RenderWorld::Current().Settings();
    // Another scene's settings came in after these: they stay.
    if (current == settings) current = previous_;
}

void SceneRenderSettings::DescribeFields(FieldVisitor& fields) {
    fields.Field("ambientLight", settings.ambientLight);
    fields.Field("fog", settings.fog);
    fields.Field("fogColor", settings.fogColor);
    fields.Field("fogStart", settings.fogStart);
    fields.Field("fogEnd", settings.fogEnd);
    fields.Field("skyTop", settings.skyTop);
    fields.Field("skyHorizon", settings.skyHorizon);
    fields.Field("skyBottom", settings.skyBottom);
}

}  // namespace Engine
