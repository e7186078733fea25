#pragma once

#include <glm/vec3.hpp>

#include "engine/async/Task.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class UiImage;
}

namespace App::Views {

// The "goal" text at the line: grows in and fades up, stays displayDurationMS of game time, then
// shrinks and fades out; its object stays active, at scale 0 and transparent.
class GoalSpriteAnimation final : public Engine::Component {
public:
    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    Engine::Task<> GoalTextAnimation();
    void InitializeScaleAndOpacity();
    // Scale and colour together over fadeDuration.
    Engine::Task<> AnimateScaleAndOpacity(glm::vec3 targetScale, Engine::Color targetColor);
    // Reads the sprite's picture now, while the stage loads under its cover, rather than in the
    // race frame that first shows it (the object starts hidden, so its own Awake comes late).
    void PreparePicture();
    void SetSpriteActive(bool active);

private:
    Engine::UiImage* SpriteImage();

    Engine::Handle<Engine::UiImage> spriteImage_;
    int displayDurationMS_ = 500;
    float fadeDuration_ = 0.2f;
    Engine::Color fadeColor_ = Engine::Color::White().WithAlpha(0);
};

}  // namespace App::Views
