/*
 * Turns raw screen touches into pad movement and republishes them for the game. SetupRacingState
 * shows the pad, subscribes to the touch surface and puts both images home; SetupNotRaceState
 * undoes the first two. While subscribed, a touch's beginning fixes touchStartPos_, and its
 * updates and end are measured from that point.
 */
#include "app/views/TouchPad.h"

#include <glm/geometric.hpp>

#include "app/common/CoordinateConversion.h"
#include "app/views/TouchManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"

namespace App::Views {

namespace {

// Scales the whole vector instead of clamping each axis, so the direction survives: with a limit
// of 125, (300, 400) has length 500 and becomes (75, 100).
glm::vec2 ClampLength(glm::vec2 v, float limit) {
    const float length = glm::length(v);
    return length > limit ? v * (limit / length) : v;
}

}  // namespace

void TouchPad::Awake() {
    if (pad_) defaultPos_ = pad_->Rect().AnchoredPosition();
}

void TouchPad::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("pad", pad_);
    fields.Field("stick", stick_);
}

void TouchPad::SetImages(Engine::UiImage* pad, Engine::UiImage* stick) {
    pad_ = pad;
    stick_ = stick;
    // Home is wherever the new pad stands at this moment, so pass a pad that a touch has not moved
    // away.
    if (pad_) defaultPos_ = pad_->Rect().AnchoredPosition();
}

void TouchPad::SetupRacingState() {
    SetActive(true);
    ObserveTouch();
    Initialize();
}

void TouchPad::SetupNotRaceState() {
    SetActive(false);
    DisposeTouchStream();
}

void TouchPad::SetActive(bool active) {
    Owner().SetActive(active);
}

void TouchPad::Initialize() {
    SetPadPosition(defaultPos_);
    SetStickPosition({0, 0});
}

void TouchPad::ObserveTouch() {
    TouchManager* surface = TouchManager::Instance();
    if (!surface) return;
    // A second PLAYING without an INITIALIZE between must not double every touch.
    DisposeTouchStream();
    // Held here, they end with the pad too.
    auto keep = [this](Engine::Subscription subscription) {
        touchStreams_.push_back(std::move(subscription));
    };
    keep(surface->OnTouchBeganAsObservable().Subscribe([this](glm::vec2 p) { OnTouchBegan(p); }));
    keep(surface->OnTouchUpdateAsObservable().Subscribe([this](glm::vec2 p) { OnTouchUpdate(p); }));
    keep(surface->OnTouchEndedAsObservable().Subscribe([this](glm::vec2 p) { OnTouchEnd(p); }));
    keep(surface->OnTapAsObservable().Subscribe([this](glm::vec2 p) { OnTap(p); }));
}

void TouchPad::DisposeTouchStream() {
    for (auto& subscription : touchStreams_) subscription.Dispose();
    touchStreams_.clear();
}

glm::vec2 TouchPad::StickOffset(glm::vec2 point) const {
    // Depends on OnTouchBegan having stored the start of the same touch; both points are raw
    // screen points, so they can be subtracted directly.
    return ClampLength(point - touchStartPos_, INPUT_LIMIT_ABSOLUTE);
}

void TouchPad::SetPadPosition(glm::vec2 position) {
    if (pad_) pad_->Rect().SetAnchoredPosition(position);
}

void TouchPad::SetStickPosition(glm::vec2 position) {
    if (stick_) stick_->Rect().SetAnchoredPosition(position);
}

void TouchPad::OnTouchBegan(glm::vec2 point) {
    touchStartPos_ = point;
    const glm::vec3 canvas = CoordinateConversion::ScreenToCanvas({point, 0});
    SetPadPosition({canvas.x, canvas.y});
    onPadTouchBeganFS_.OnNext(point);
    onPadTouchBegan_.OnNext({canvas.x, canvas.y});
}

void TouchPad::OnTouchUpdate(glm::vec2 point) {
    const glm::vec2 offset = StickOffset(point);
    SetStickPosition(offset);
    onPadTouchUPdateFS_.OnNext(point);
    onPadTouchUpdate_.OnNext(offset);
}

void TouchPad::OnTouchEnd(glm::vec2 point) {
    const glm::vec2 offset = StickOffset(point);
    // Both images are home before anyone hears of the end, so a handler that looks at them finds
    // the pad at rest, while the message still carries the last offset.
    Initialize();
    onPadTouchEndedFS_.OnNext(point);
    onPadTouchEnded_.OnNext(offset);
}

void TouchPad::OnTap(glm::vec2 point) {
    // A tap moves neither image and goes out once, as the raw point.
    onPadTap_.OnNext(point);
}

}  // namespace App::Views

ENGINE_REGISTER_COMPONENT(App::Views::TouchPad);
