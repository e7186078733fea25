/*
 * Recognizes taps, drags, pinches and rotations from pointer events, tracking at most one gesture
 * at a time. A press adds a finger and may begin a tap; drag events update that finger and feed
 * running sums until one passes its threshold and replaces the gesture; a release ends it. Began,
 * moved, end and cancel notices all carry data built by MakeData from the tracked fingers, so the
 * order of state changes and notices matters throughout.
 */
#include "orvenna/view/input/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Screen.h"

namespace Orvenna::View::Input {
namespace {

constexpr GestureType kSingleTaps[] = {GestureType::Tap, GestureType::DuoTap, GestureType::TrioTap};
constexpr GestureType kDoubleTaps[] = {GestureType::DoubleTap, GestureType::DuoDoubleTap,
                                       GestureType::TrioDoubleTap};

// Degrees from `from` to `to`, counter-clockwise positive; 0 when either is zero.
float SignedAngle(glm::vec2 from, glm::vec2 to) {
    const float lengths = glm::length(from) * glm::length(to);
    if (lengths < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 57.29578f;
    // The sign comes from the 2D cross product: (1, 0) to (0, 1) gives +90, the reverse -90.
    return from.x * to.y - from.y * to.x < 0 ? -angle : angle;
}

// The pair's vector now and before the latest event, from the first finger to the second.
struct Pair {
    glm::vec2 cur, prev, midpointMove;
};
// Earlier positions are found by taking each finger's delta off its position. With the first
// finger still at (0, 0) and the second at (10, 0) after moving (4, 0), cur is (10, 0), prev is
// (6, 0) and the midpoint moved by (2, 0).
Pair PairOf(const GestureTouchData& t0, const GestureTouchData& t1) {
    Pair p;
    p.cur = t1.Position() - t0.Position();
    p.prev = (t1.Position() - t1.Delta()) - (t0.Position() - t0.Delta());
    p.midpointMove = (t0.Position() + p.cur / 2.0f) - (t0.Position() - t0.Delta() + p.prev / 2.0f);
    return p;
}

}  // namespace

double GestureRecognizer::Now() {
    return Engine::Runtime::Current().GetTime().realtimeSinceStartup;
}

void GestureRecognizer::Start() {
    trackingTouchs_.reserve(5);
    // Zero means not configured. On a 1080 by 1920 screen the drag threshold becomes 10.8 and,
    // derived from it afterwards, the pinch threshold 21.6.
    if (DragThreshold == 0) {
        const auto& screen = Engine::Screen::Current();
        DragThreshold = std::min(screen.Width(), screen.Height()) / 100.0f;
    }
    if (PinchThreshold == 0) PinchThreshold = DragThreshold * 2;
}

void GestureRecognizer::OnDisable() {
    ClearTracking();
}

// Drops everything silently: a gesture under way gets neither an end nor a cancel notice.
void GestureRecognizer::ClearTracking() {
    trackingGesture_ = GestureType::None;
    lastGesture_ = GestureType::None;
    lastGesturedTime_ = 0;
    ResetDeltas();
    trackingTouchs_.clear();
}

void GestureRecognizer::ResetDeltas() {
    dragDelta_ = pinchDelta_ = rotationDelta_ = 0;
}

// The pointer is borrowed from trackingTouchs_ and is valid only while the finger stays listed.
GestureTouchData* GestureRecognizer::Find(int pointerId) const {
    for (const auto& touch : trackingTouchs_) {
        if (touch->PointerID() == pointerId) return touch.get();
    }
    return nullptr;
}

// Fills only the delta that belongs to the gesture; for taps both keep their defaults. The
// two-finger deltas need exactly two tracked fingers.
GestureData GestureRecognizer::MakeData(GestureType gesture) const {
    GestureData data;
    data.Gesture = gesture;
    data.Touches = trackingTouchs_;
    if (gesture == GestureType::Drag && !trackingTouchs_.empty()) {
        data.DeltaVector2 = trackingTouchs_[0]->Delta();
    }
    if (trackingTouchs_.size() == 2) {
        const Pair pair = PairOf(*trackingTouchs_[0], *trackingTouchs_[1]);
        if (gesture == GestureType::DuoDrag) data.DeltaVector2 = pair.midpointMove;
        if (gesture == GestureType::Pinch)
            data.DeltaFloat = glm::length(pair.cur) - glm::length(pair.prev);
        // Measured from the current vector back to the previous one, so a turn from (1, 0) to (0,
        // 1) is reported as -90.
        if (gesture == GestureType::Rotation) data.DeltaFloat = SignedAngle(pair.cur, pair.prev);
    }
    return data;
}

void GestureRecognizer::BeginGesture(GestureType gesture) {
    // Listeners hear the old gesture's cancel before the new one's start. A second finger landing
    // during a Tap thus gives cancel Tap, then begin DuoTap.
    CancelGesture();
    trackingGesture_ = gesture;
    onGestureBegan_.OnNext(MakeData(gesture));
}

void GestureRecognizer::CancelGesture() {
    if (trackingGesture_ == GestureType::None) return;
    // Sent while trackingGesture_ is still set. lastGesture_ is left alone, so a cancelled tap
    // can't serve as the first half of a double tap.
    onGestureCancel_.OnNext(MakeData(trackingGesture_));
    trackingGesture_ = GestureType::None;
    ResetDeltas();
}

void GestureRecognizer::EndGesture() {
    if (trackingGesture_ == GestureType::None) return;
    onGestureEnd_.OnNext(MakeData(trackingGesture_));
    // Remembered with its time for DetectTap, which pairs the next press with it.
    lastGesture_ = trackingGesture_;
    trackingGesture_ = GestureType::None;
    lastGesturedTime_ = Now();
    ResetDeltas();
}

void GestureRecognizer::PublishMove() {
    if (trackingGesture_ != GestureType::None) onGestureMoved_.OnNext(MakeData(trackingGesture_));
}

// Runs at the press, with the new finger already listed, so a tap begins on touch and ends on
// release. One finger that has strayed beyond the drag threshold rules out a tap for the whole
// group.
GestureType GestureRecognizer::DetectTap() const {
    for (const auto& touch : trackingTouchs_) {
        if (glm::length(touch->Position() - touch->PressPosition()) > DragThreshold)
            return GestureType::None;
    }
    const std::size_t n = trackingTouchs_.size();
    if (n == 0 || n > 3) return GestureType::None;
    const GestureType single = kSingleTaps[n - 1];
    const GestureType twice = kDoubleTaps[n - 1];
    // The earlier tap must have had the same number of fingers, and the time counts from its
    // release. Once a DoubleTap has ended, lastGesture_ is no longer the single tap, so a third
    // quick press starts over as a Tap.
    if (HasFlag(RecognitionGestures, twice) && lastGesture_ == single &&
        Now() - lastGesturedTime_ < ConsecutiveTapThreshold)
        return twice;
    return HasFlag(RecognitionGestures, single) ? single : GestureType::None;
}

// Adds the latest movement to the running sums and names the first motion over its threshold.
// Rotation is tested before pinch and pinch before two-finger drag; an early return leaves the
// later sums untouched for that event. Three or more fingers give None.
GestureType GestureRecognizer::DetectMotion() {
    if (trackingTouchs_.size() == 2) {
        const Pair pair = PairOf(*trackingTouchs_[0], *trackingTouchs_[1]);
        rotationDelta_ += std::abs(SignedAngle(pair.prev, pair.cur));
        if (HasFlag(RecognitionGestures, GestureType::Rotation) &&
            rotationDelta_ > RotationThreshold)
            return GestureType::Rotation;
        // Signed, unlike the other two sums: spreading by 3 and closing by 3 cancel out, so jitter
        // doesn't build up to a pinch.
        pinchDelta_ += glm::length(pair.cur) - glm::length(pair.prev);
        if (HasFlag(RecognitionGestures, GestureType::Pinch) &&
            std::abs(pinchDelta_) > PinchThreshold)
            return GestureType::Pinch;
        dragDelta_ += glm::length(pair.midpointMove);
        if (HasFlag(RecognitionGestures, GestureType::DuoDrag) && dragDelta_ > 2 * DragThreshold)
            return GestureType::DuoDrag;
        return GestureType::None;
    }
    if (trackingTouchs_.size() == 1) {
        dragDelta_ += glm::length(trackingTouchs_[0]->Delta());
        if (HasFlag(RecognitionGestures, GestureType::Drag) && dragDelta_ > DragThreshold)
            return GestureType::Drag;
    }
    return GestureType::None;
}

void GestureRecognizer::OnPointerDown(Engine::PointerEventData& data) {
    if (!IsActiveAndEnabled()) return;
    // A second press with a tracked id means its release was never handled, so tracking starts
    // afresh.
    if (Find(data.pointerId)) ClearTracking();
    trackingTouchs_.push_back(std::make_shared<GestureTouchData>(data.pointerId, data.position));
    const GestureType tap = DetectTap();
    if (tap != GestureType::None) {
        BeginGesture(tap);
    } else {
        // No tap fits, for example with a fourth finger; whatever was running is cancelled.
        CancelGesture();
    }
}

void GestureRecognizer::OnBeginDrag(Engine::PointerEventData& data) {
    // Normally the press has already listed the finger and nothing happens. An unlisted one, such
    // as a finger held down while the component was disabled and enabled again, joins here from
    // its press position.
    if (!IsActiveAndEnabled() || Find(data.pointerId)) return;
    CancelGesture();
    trackingTouchs_.push_back(
        std::make_shared<GestureTouchData>(data.pointerId, data.pressPosition));
}

void GestureRecognizer::OnDrag(Engine::PointerEventData& data) {
    if (!IsActiveAndEnabled()) return;
    GestureTouchData* touch = Find(data.pointerId);
    if (!touch) return;
    touch->position_ = data.position;
    touch->delta_ = data.delta;
    const GestureType motion = DetectMotion();
    if (motion != GestureType::None) {
        // The same motion passing its threshold again doesn't restart the gesture. A different one
        // cancels it: with a threshold of 10, a Tap that moves 11 becomes a Drag.
        if (motion != trackingGesture_) BeginGesture(motion);
        // Every sum restarts, so switching to another motion takes a full threshold of new
        // movement.
        ResetDeltas();
    }
    // Follows a begin within the same event, carrying the same delta. A tap still being tracked
    // also reports its small movements.
    PublishMove();
}

void GestureRecognizer::OnPointerUp(Engine::PointerEventData& data) {
    // A drag's end follows and releases the finger.
    if (!data.dragging) Release(data);
}

void GestureRecognizer::OnEndDrag(Engine::PointerEventData& data) {
    Release(data);
}

// Shared by both release paths. It doesn't check whether the component is enabled: disabling
// empties the list, so the lookup fails and nothing is sent.
void GestureRecognizer::Release(const Engine::PointerEventData& data) {
    GestureTouchData* touch = Find(data.pointerId);
    if (!touch) return;
    touch->position_ = data.position;
    touch->delta_ = data.delta;
    // Comes after the final position is stored and before the finger is removed, so the end notice
    // still includes it. Lifting one of two fingers ends the gesture; the other stays tracked and
    // can go on to start a Drag.
    EndGesture();
    std::erase_if(trackingTouchs_, [&](const auto& t) { return t->PointerID() == data.pointerId; });
}

void GestureRecognizer::DescribeFields(Engine::FieldVisitor& fields) {
    // The flags pass through an int and are written back, so the value is kept whether the visitor
    // reads or changes it.
    int gestures = static_cast<int>(RecognitionGestures);
    fields.Field("recognitionGestures", gestures);
    RecognitionGestures = static_cast<GestureType>(gestures);
    fields.Field("dragThreshold", DragThreshold);
    fields.Field("rotationThreshold", RotationThreshold);
    fields.Field("pinchThreshold", PinchThreshold);
    fields.Field("consecutiveTapThreshold", ConsecutiveTapThreshold);
}

}  // namespace Orvenna::View::Input

ENGINE_REGISTER_COMPONENT(Orvenna::View::Input::GestureRecognizer);
