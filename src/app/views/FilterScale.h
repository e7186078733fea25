#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class LayoutRect;
}

namespace App::Views {

// Keeps the dimming filter 1.2 times the size of its reference, so that it overhangs the screen
// on every side.
class FilterScale final : public Engine::Component {
public:
    static constexpr float kOverhang = 1.2f;

    void Awake() override;
    void Update() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Engine::Handle<Engine::LayoutRect> rect_;
    Engine::Handle<Engine::LayoutRect> reference_;
    std::optional<glm::vec2> last_;
};

}  // namespace App::Views
