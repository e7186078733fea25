#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Task.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
class UiImage;
}  // namespace Engine
namespace App::Common {
class GameAVPlayer;
}

namespace App::Views {

// The start countdown: each picture in turn swings in, growing and fading up, with its cue at
// soundInterval (the start horn on the last, a count cue on the others), then swings out,
// shrinking and fading; the next starts when the previous has gone.
class StartCountdown final : public Engine::Component {
public:
    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    // Completes when the last picture has left; at once, with no cue, for no pictures.
    Engine::Task<> StartAnimation();
    void InitializeImage();
    Engine::Task<> AnimateScaleAndOpacity(Engine::UiImage& picture, glm::vec3 targetScale,
                                          Engine::Color targetColor);
    // One tween each on `picture`, completing with it: its scale, its colour, its local Euler
    // angles (degrees, the shortest way), each over `duration` seconds.
    Engine::Task<> ScaleImage(Engine::UiImage& picture, glm::vec3 targetScale, float duration);
    Engine::Task<> FadeImage(Engine::UiImage& picture, Engine::Color targetColor, float duration);
    Engine::Task<> RotateImage(Engine::UiImage& picture, glm::vec3 angles, float duration);

    const std::vector<Engine::Handle<Engine::UiImage>>& Images() const { return images_; }
    void SetImages(std::vector<Engine::Handle<Engine::UiImage>> images) {
        images_ = std::move(images);
    }

private:
    std::vector<Engine::Handle<Engine::UiImage>> images_;
    float animationFrameSeconds_ = 0.4f;
    float fadeDuration_ = 0.3f;
    float soundInterval_ = 0.1f;
    Engine::Color fadeColor_ = Engine::Color::White().WithAlpha(0);
    Engine::Handle<Engine::SceneObject> startImage_;
    Common::GameAVPlayer* gameAVPlayer_ = nullptr;
};

}  // namespace App::Views
