/*
 * Holds two independent sets of touch handlers: the plain ones keep the pad's value and the
 * tapping flag, while the FS ones time a touch and publish flicks to the two subjects.
 */
#include "app/game/car/LaneControl.h"

#include <glm/geometric.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Runtime.h"

namespace App::Game {

namespace {
// A zero vector is returned as it is, so nothing divides by zero; (3, 4) limited to 1 becomes
// (0.6, 0.8).
glm::vec2 LimitLength(glm::vec2 v, float limit) {
    const float length = glm::length(v);
    return length > limit ? v * (limit / length) : v;
}
}  // namespace

void LaneControl::OnTouchBegan(glm::vec2) {
    tapping_ = true;
}

void LaneControl::OnTouchUpdate(glm::vec2 point) {
    inputValue_ = LimitLength(point / kInputLimit, 1);
}

void LaneControl::OnTouchEnd(glm::vec2) {
    inputValue_ = {0, 0};
    tapping_ = false;
}

glm::vec2 LaneControl::ConvertTouchPos(glm::vec2 point) {
    return LimitLength(point, 1);
}

void LaneControl::OnTouchBeganFS(glm::vec2 point) {
    lastTouchPos_ = point;
}

void LaneControl::OnTouchUpdateFS(glm::vec2 point) {
    delta_ += Engine::Runtime::Current().GetTime().DeltaTime();
    // Renewing the point lets a slow drag that ends in a quick flick still count.
    if (delta_ > 0.1f) {
        lastTouchPos_ = point;
        delta_ = 0;
    }
}

// The time since the reference point is not reset at the end of a touch.
void LaneControl::OnTouchEndFS(glm::vec2 point) {
    delta_ += Engine::Runtime::Current().GetTime().DeltaTime();
    // Without elapsed time there is no speed to compute.
    if (delta_ <= 0) return;
    const glm::vec2 velocity = (point - lastTouchPos_) / delta_;
    if (glm::length(velocity) <= flickThreshold_) return;
    // Upward wins over sideways: (3000, 2500) is vertical. At threshold 2000, (1500, 1500) passes
    // on length alone and goes RIGHT, while (0, -3000) publishes nothing.
    if (velocity.y > flickThreshold_) {
        onVerticalFlicked_.OnNext(true);
    } else if (velocity.x > 0) {
        onLaneChanged_.OnNext(LaneType::RIGHT);
    } else if (velocity.x < 0) {
        onLaneChanged_.OnNext(LaneType::LEFT);
    }
}

Engine::Observable<LaneType> LaneControl::OnLaneChangedObsavable() const {
    return onLaneChanged_.AsObservable();
}

Engine::Observable<bool> LaneControl::OnVerticalFlickedObsavable() const {
    return onVerticalFlicked_.AsObservable();
}

void LaneControl::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("flickThreshold", flickThreshold_);
}

}  // namespace App::Game

ENGINE_REGISTER_COMPONENT(App::Game::LaneControl);
