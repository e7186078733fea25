#pragma once

#include <glm/vec2.hpp>

#include "app/game/car/LaneType.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"

namespace App::Game {

// Turns touches into lane changes and upward flicks: a touch that ends moving faster than
// flickThreshold (points a second) flicks up when it rises that fast, else sideways by the sign
// of its horizontal motion. The point that speed is measured from is renewed every 0.1 s of a
// touch. The touch pad's value is the point over 125, at most 1 long.
class LaneControl final : public Engine::Component {
public:
    static constexpr float kInputLimit = 125;

    void OnTouchBegan(glm::vec2 point);
    void OnTouchUpdate(glm::vec2 point);
    void OnTouchEnd(glm::vec2 point);
    static glm::vec2 ConvertTouchPos(glm::vec2 point);
    void OnTouchBeganFS(glm::vec2 point);
    void OnTouchUpdateFS(glm::vec2 point);
    void OnTouchEndFS(glm::vec2 point);

    glm::vec2 InputValue() const { return inputValue_; }
    bool Tapping() const { return tapping_; }
    Engine::Observable<LaneType> OnLaneChangedObsavable() const;
    Engine::Observable<bool> OnVerticalFlickedObsavable() const;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    float flickThreshold_ = 2000;
    glm::vec2 inputValue_{0};
    bool tapping_ = false;
    glm::vec2 lastTouchPos_{0};
    float delta_ = 0;
    Engine::Subject<LaneType> onLaneChanged_;
    Engine::Subject<bool> onVerticalFlicked_;
};

}  // namespace App::Game
