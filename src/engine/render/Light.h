#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

// A directional light, shining along its transform's forward axis. The first one enabled lights
// the scene; others wait their turn.
class Light : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    // The way the light travels, in world space.
    glm::vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    Color color_ = Color::White();
    float intensity_ = 1;
};

}  // namespace Engine
