#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/EventHandlers.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"

namespace App::Views {

// The touch surface: an invisible trigger volume in front of the game camera that takes the
// pointer's events and hands them on as points: the pointer's screen position plus `offset`
// (0, half the screen height less the safe area's bottom edge), so that seen from the canvas
// centre a point's y is the finger's height above the safe area's bottom edge.
class TouchManager final : public Engine::Component,
                           public Engine::PointerDownHandler,
                           public Engine::DragHandler,
                           public Engine::PointerUpHandler,
                           public Engine::PointerClickHandler {
public:
    static constexpr std::string_view ENVIRONMENT = "Environment";
    // How far (pixels) a click may land from its press and still be a tap.
    static constexpr float kTapSlop = 3;

    // The surface under the "GameCamera" child of the object tagged "Environment": the first
    // child of the camera in the touch layer, or a new one made there. Throws
    // NullReferenceException when there is no such object or camera. Null when the child in the
    // touch layer has no TouchManager. A new surface sits 8 units ahead of the camera and turns
    // with it.
    static TouchManager* Instance();

    void Awake() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData& data) override;

    Engine::Observable<glm::vec2> OnTouchBeganAsObservable() const {
        return onTouchBegan_.AsObservable();
    }
    Engine::Observable<glm::vec2> OnTouchUpdateAsObservable() const {
        return onTouchUpdate_.AsObservable();
    }
    Engine::Observable<glm::vec2> OnTouchEndedAsObservable() const {
        return onTouchEnded_.AsObservable();
    }
    Engine::Observable<glm::vec2> OnTapAsObservable() const { return onTap_.AsObservable(); }

    glm::vec2 StartPos() const { return startPos_; }
    glm::vec2 Offset() const { return offset_; }

private:
    Engine::Subject<glm::vec2> onTouchBegan_;
    Engine::Subject<glm::vec2> onTouchUpdate_;
    Engine::Subject<glm::vec2> onTouchEnded_;
    Engine::Subject<glm::vec2> onTap_;
    glm::vec2 startPos_{0};
    glm::vec2 offset_{0};
};

}  // namespace App::Views
