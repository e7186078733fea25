#pragma once

#include <glm/vec2.hpp>

#include "app/common/GameState.h"
#include "app/game/car/LaneType.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/Handle.h"
#include "orvenna/view/scenes/SceneBase.h"

namespace App::Common {
class GameAVPlayer;
}
namespace App::Game {
class LaneControl;
class PlayerCar;
}  // namespace App::Game
namespace App::Views {
class TouchPad;
}

namespace App::Presenters::Game {

// The player's finger on the car: a tap toggles the lane (with the slide cue), a flick faster
// than flickThreshold pixels a second changes lane or, upwards, jumps, and during the goal jump
// the stick steers the car's body, sideways and down only. Input does nothing while no stage's
// player car is alive, and nothing past the goal line but steer.
class PlayerPresenter final : public Orvenna::View::Scenes::SceneBase {
public:
    static constexpr float kDefaultFlickThreshold = 2000;
    // The flick's speed is measured over at most about this last part of the swipe (seconds).
    static constexpr float kFlickWindow = 0.1f;

    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    void Initialize();
    void SetupTouchEvent();

    void OnPadTouchBegan(glm::vec2) {}
    void OnPadTouchUpdate(glm::vec2 offset);
    void OnPadTouchEnded(glm::vec2 offset);
    void OnPadTouchBeganFS(glm::vec2 point);
    void OnPadTouchUpdateFS(glm::vec2 point);
    void OnPadTouchEndedFS(glm::vec2 point);
    void OnPadTaped(glm::vec2 point);
    void OnVerticalFlicked();
    void OnLaneChanged(App::Game::LaneType lane);
    void OnGameStateChanged(Common::GameState state);
    void JumpStart();
    void JumpEnd();
    // The point with its length clamped to 1.
    static glm::vec2 ConvertTouchPos(glm::vec2 point);

    void SetTouchPad(Views::TouchPad* pad) { touchPad_ = pad; }
    float FlickThreshold() const { return flickThreshold_; }
    // The stick: its offset over the pad's radius, length at most 1; (0, 0) with no finger down.
    glm::vec2 InputValue() const { return inputValue_; }
    bool IsSteering() const { return steering_; }
    // In the goal jump, the stick steers the car's body each physics step.
    void FixedUpdate() override;

private:
    App::Game::PlayerCar* Player() const;
    float FrameTime() const;

    Engine::Handle<Views::TouchPad> touchPad_;
    float flickThreshold_ = kDefaultFlickThreshold;
    Engine::Handle<App::Game::LaneControl> laneControl_;
    glm::vec2 inputValue_{0};
    glm::vec2 lastTouchPos_{0};
    float delta_ = 0;
    bool steering_ = false;
    Common::GameAVPlayer* gameAVPlayer_ = nullptr;
};

}  // namespace App::Presenters::Game
