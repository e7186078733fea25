#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/EventHandlers.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"

// One tracked pointer, in screen pixels.
class TouchData {
public:
    TouchData(int pointerId, glm::vec2 point)
        : PointerID(pointerId), StartPosition(point), CurrentPosition(point) {}
    int PointerID;
    glm::vec2 StartPosition;
    glm::vec2 CurrentPosition;
    glm::vec2 Delta{0};
};

// Tracks the pointers that press on its object: began, moved and ended, each with its entry.
// A pointer that drags ends at its drag's end. Disabling it forgets every pointer silently.
class TouchManager final : public Engine::Component,
                           public Engine::PointerDownHandler,
                           public Engine::PointerUpHandler,
                           public Engine::BeginDragHandler,
                           public Engine::DragHandler,
                           public Engine::EndDragHandler {
public:
    static constexpr std::size_t kCapacity = 5;

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

    Engine::Observable<TouchData> OnTouchBeginAsObservable() const {
        return onTouchBegan_.AsObservable();
    }
    Engine::Observable<TouchData> OnTouchMoveAsObservable() const {
        return onTouchMoved_.AsObservable();
    }
    Engine::Observable<TouchData> OnTouchEndAsObservable() const {
        return onTouchEnd_.AsObservable();
    }
    // Never emits: the engine reports no cancelled touches.
    Engine::Observable<TouchData> OnTouchCancelAsObservable() const {
        return onTouchCancel_.AsObservable();
    }

    void ClearTracking() { touchDatas_.clear(); }
    // Null when that pointer is not tracked; valid until the next event.
    const TouchData* GetTouchData(int pointerId) const;
    std::size_t TrackedCount() const { return touchDatas_.size(); }
    float DragThreshold = 0;

private:
    TouchData* Find(int pointerId);
    bool Listening() const;
    void Follow(TouchData& touch, const Engine::PointerEventData& data);
    void End(const Engine::PointerEventData& data);

    std::vector<TouchData> touchDatas_;
    Engine::Subject<TouchData> onTouchBegan_;
    Engine::Subject<TouchData> onTouchMoved_;
    Engine::Subject<TouchData> onTouchEnd_;
    Engine::Subject<TouchData> onTouchCancel_;
};
