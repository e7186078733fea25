/*
 * Filters drag events by pointer id before the base scroll rect sees them, and passes on its value
 * changes with itself as the value.
 */
#include "orvenna/view/ui/SingleTouchScrollRect.h"

#include "engine/assets/ComponentRegistry.h"

namespace Orvenna::View::UI {

void SingleTouchScrollRect::Awake() {
    ScrollRect::Awake();
    listener_ = OnValueChanged().Subscribe([this](glm::vec2) { onScrolledSubject_.OnNext(this); });
}

void SingleTouchScrollRect::OnInitializePotentialDrag(Engine::PointerEventData& data) {
    // With pointer 0 tracked, a press by pointer 1 stops here, and its later drag events fail the
    // id comparisons below.
    if (trackingPointerId_ != InvalidPointerId) return;
    trackingPointerId_ = data.pointerId;
    ScrollRect::OnInitializePotentialDrag(data);
}

void SingleTouchScrollRect::OnBeginDrag(Engine::PointerEventData& data) {
    if (data.pointerId == trackingPointerId_) ScrollRect::OnBeginDrag(data);
}

void SingleTouchScrollRect::OnDrag(Engine::PointerEventData& data) {
    if (data.pointerId == trackingPointerId_) ScrollRect::OnDrag(data);
}

void SingleTouchScrollRect::OnEndDrag(Engine::PointerEventData& data) {
    if (data.pointerId != trackingPointerId_) return;
    ScrollRect::OnEndDrag(data);
    // Only the tracked pointer gets here, so another finger's lifting cannot free the place.
    trackingPointerId_ = InvalidPointerId;
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::SingleTouchScrollRect);
