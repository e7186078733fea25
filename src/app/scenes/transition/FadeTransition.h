#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Handle.h"
#include "orvenna/game-framework/GFSceneTransition.h"

namespace Engine {
class Animator;
class UiImage;
}  // namespace Engine

namespace App::Scenes::Transition {

// The race game's way between scenes: covers the screen with the fade image (its authored
// colour is the covered screen's), swaps the scenes while covered, for at least 1.5 s, sets up
// the incoming game scene or stage, and uncovers the screen. Half of `duration` each way. A
// failing swap leaves the screen covered and the transition unfinished.
class FadeTransition final : public Orvenna::GameFramework::GFSceneTransition {
public:
    // Milliseconds of game time the screen stays covered at least.
    static constexpr int kCoveredMs = 1500;

    void DescribeFields(Engine::FieldVisitor& fields) override;

    Engine::Task<> Transition();
    Engine::Task<> SetupNextSceneAsync();

protected:
    Engine::Task<> StartTransition() override;

private:
    Engine::Handle<Engine::UiImage> fadeObject_;
    float duration_ = 1;
    Engine::Handle<Engine::Animator> fadeAnimator_;
};

}  // namespace App::Scenes::Transition
