#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/EventHandlers.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"

namespace Orvenna::View::Input {

// Gestures, as flags.
enum class GestureType : std::int32_t {
    None = 0,
    Tap = 1,             // one finger pressed
    DuoTap = 2,          // two fingers pressed
    TrioTap = 4,         // three fingers pressed
    DoubleTap = 8,       // one finger pressed again soon after a Tap ended
    DuoDoubleTap = 16,   // two fingers, soon after a DuoTap ended
    TrioDoubleTap = 32,  // three fingers, soon after a TrioTap ended
    Drag = 64,           // one finger moving
    DuoDrag = 128,       // two fingers moving together
    Pinch = 256,         // two fingers moving apart or together
    Rotation = 512,      // two fingers turning
};
constexpr GestureType operator|(GestureType a, GestureType b) {
    return static_cast<GestureType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(GestureType set, GestureType flag) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) != 0;
}

// One tracked pointer, in screen pixels; the recognizer updates the same record while it lasts.
class GestureTouchData {
public:
    GestureTouchData(int pointerId, glm::vec2 pressPosition)
        : pointerId_(pointerId), pressPosition_(pressPosition), position_(pressPosition) {}
    int PointerID() const { return pointerId_; }
    glm::vec2 PressPosition() const { return pressPosition_; }
    glm::vec2 Position() const { return position_; }
    // The movement in the latest event.
    glm::vec2 Delta() const { return delta_; }

private:
    friend class GestureRecognizer;
    int pointerId_;
    glm::vec2 pressPosition_;
    glm::vec2 position_;
    glm::vec2 delta_{0};
};

// What every gesture event carries. Touches are the tracked pointers in the order they began to
// be tracked (a copy of the list, of the live records). DeltaVector2 is the movement of a Drag or
// DuoDrag; DeltaFloat the change of finger distance of a Pinch (pixels, positive apart) or the
// turn of a Rotation (degrees, counter-clockwise positive, from this event's pair back to the
// previous one's).
struct GestureData {
    GestureType Gesture = GestureType::None;
    std::vector<std::shared_ptr<GestureTouchData>> Touches;
    glm::vec2 DeltaVector2{0};
    float DeltaFloat = 0;
};

// Turns the pointer events on its element into taps and double taps of one to three fingers,
// drags of one or two fingers, pinches and rotations, as chosen by RecognitionGestures (None
// reports nothing). A gesture begins, moves, and ends at the first release, or is cancelled when
// another replaces it. A double tap needs its press within ConsecutiveTapThreshold seconds of real
// time after the single tap ended. A finger that moved beyond DragThreshold from its press blocks
// taps while it stays down.
class GestureRecognizer : public Engine::Component,
                          public Engine::PointerDownHandler,
                          public Engine::PointerUpHandler,
                          public Engine::BeginDragHandler,
                          public Engine::DragHandler,
                          public Engine::EndDragHandler {
public:
    GestureType RecognitionGestures = GestureType::None;
    // Pixels; 0 takes the screen's smaller side over 100 at start.
    float DragThreshold = 0;
    float RotationThreshold = 5;  // degrees
    // Pixels; 0 takes twice DragThreshold at start.
    float PinchThreshold = 0;
    float ConsecutiveTapThreshold = 0.5f;  // seconds

    Engine::Observable<GestureData> OnGestureBeganAsObservable() const {
        return onGestureBegan_.AsObservable();
    }
    Engine::Observable<GestureData> OnGestureMovedAsObservable() const {
        return onGestureMoved_.AsObservable();
    }
    Engine::Observable<GestureData> OnGestureEndAsObservable() const {
        return onGestureEnd_.AsObservable();
    }
    Engine::Observable<GestureData> OnGestureCancelAsObservable() const {
        return onGestureCancel_.AsObservable();
    }
    // Forgets everything without a word.
    void ClearTracking();
    GestureType TrackingGesture() const { return trackingGesture_; }

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    GestureTouchData* Find(int pointerId) const;
    void BeginGesture(GestureType gesture);
    void CancelGesture();
    void EndGesture();
    void PublishMove();
    GestureType DetectTap() const;
    GestureType DetectMotion();
    void Release(const Engine::PointerEventData& data);
    GestureData MakeData(GestureType gesture) const;
    void ResetDeltas();
    static double Now();

    std::vector<std::shared_ptr<GestureTouchData>> trackingTouchs_;
    GestureType trackingGesture_ = GestureType::None;
    GestureType lastGesture_ = GestureType::None;
    double lastGesturedTime_ = 0;
    float dragDelta_ = 0, pinchDelta_ = 0, rotationDelta_ = 0;
    Engine::Subject<GestureData> onGestureBegan_, onGestureMoved_, onGestureEnd_, onGestureCancel_;
};

}  // namespace Orvenna::View::Input
