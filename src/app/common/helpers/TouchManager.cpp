/*
 * Turns the engine's pointer callbacks into began, moved and ended events, with one entry in
 * touchDatas_ for each tracked pointer. A press adds the entry, a drag updates it, and a
 * pointer-up or drag-end passes it to End, which removes and reports it. What is emitted is a
 * copy, because a subscriber may empty the list through ClearTracking while the event is running.
 */
#include "app/common/helpers/TouchManager.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/PointerEventData.h"
#include "engine/scene/SceneObject.h"

void TouchManager::Start() {
    // This is no limit: a sixth pointer makes the vector grow, which moves the entries and
    // invalidates pointers got from Find.
    touchDatas_.reserve(kCapacity);
}

void TouchManager::OnDisable() {
    touchDatas_.clear();
}

bool TouchManager::Listening() const {
    return IsEnabled() && Owner().ActiveInHierarchy();
}

TouchData* TouchManager::Find(int pointerId) {
    auto it = std::find_if(touchDatas_.begin(), touchDatas_.end(),
                           [pointerId](const TouchData& t) { return t.PointerID == pointerId; });
    return it == touchDatas_.end() ? nullptr : &*it;
}

const TouchData* TouchManager::GetTouchData(int pointerId) const {
    // Find changes nothing, so casting const away here only avoids a second copy of the search.
    return const_cast<TouchManager*>(this)->Find(pointerId);
}

void TouchManager::Follow(TouchData& touch, const Engine::PointerEventData& data) {
    touch.CurrentPosition = data.position;
    touch.Delta = data.delta;
}

void TouchManager::OnPointerDown(Engine::PointerEventData& data) {
    if (!Listening()) return;
    // A press for a pointer still tracked means its end was lost: start over.
    if (Find(data.pointerId)) touchDatas_.clear();
    touchDatas_.emplace_back(data.pointerId, data.pressPosition);
    const TouchData began = touchDatas_.back();
    onTouchBegan_.OnNext(began);
}

void TouchManager::OnBeginDrag(Engine::PointerEventData& data) {
    if (!Listening() || Find(data.pointerId)) return;
    // Reached when the pointer has no entry, for instance after ClearTracking. The drag is tracked
    // from its press position, but no began event is sent.
    touchDatas_.emplace_back(data.pointerId, data.pressPosition);
}

void TouchManager::OnDrag(Engine::PointerEventData& data) {
    if (!Listening()) return;
    TouchData* touch = Find(data.pointerId);
    if (!touch) return;
    Follow(*touch, data);
    const TouchData moved = *touch;
    onTouchMoved_.OnNext(moved);
}

void TouchManager::End(const Engine::PointerEventData& data) {
    TouchData* touch = Find(data.pointerId);
    if (!touch) return;
    Follow(*touch, data);
    // Copied before the erase, since `touch` points into the vector. The entry is gone by the time
    // subscribers run, so GetTouchData gives them null for this pointer.
    const TouchData ended = *touch;
    std::erase_if(touchDatas_, [&](const TouchData& t) { return t.PointerID == ended.PointerID; });
    onTouchEnd_.OnNext(ended);
}

void TouchManager::OnPointerUp(Engine::PointerEventData& data) {
    // During a drag the entry is left for OnEndDrag, so the end is reported with the drag's last
    // position.
    if (!Listening() || data.dragging) return;
    End(data);
}

void TouchManager::OnEndDrag(Engine::PointerEventData& data) {
    if (!Listening()) return;
    End(data);
}

ENGINE_REGISTER_COMPONENT(TouchManager);
