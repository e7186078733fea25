#pragma once

#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace Engine {

// A scene's ambient light, fog and sky: applied to the run's render settings when it is
// enabled, so that the scene enabled last sets them; the settings from before come back when it
// is disabled while still the one in force.
class SceneRenderSettings : public Component {
public:
    RenderSettings settings;

    void OnEnable() override;
    void OnDisable() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    RenderSettings previous_;
    bool applied_ = false;
};

}  // namespace Engine
