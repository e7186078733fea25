/*
 * Routes the frame's pointer events to handler components. Process keeps one PointerEventData per
 * finger and passes it to Press, Move and Release, each of which raycasts first to learn what is
 * under the finger. Press chooses the press and drag targets, Move and Release act on them, and
 * Release clears them. Targets are kept as handles and checked for null when fetched. Raycasters
 * register themselves as they are enabled and leave as they are disabled.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Guarded.h"
#include "engine/input/Raycaster.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {

// Best first: screen-space UI before cameras, then sorting layer, order, depth, distance.
bool Before(const RaycastResult& a, const RaycastResult& b) {
    // Module priorities decide only between hits of two different raycasters, and only where they
    // differ; otherwise the hit's own fields decide.
    if (a.module != b.module && a.module && b.module) {
        if (a.module->SortOrderPriority() != b.module->SortOrderPriority()) {
            return a.module->SortOrderPriority() > b.module->SortOrderPriority();
        }
        if (a.module->CameraDepth() != b.module->CameraDepth()) {
            return a.module->CameraDepth() > b.module->CameraDepth();
        }
    }
    // Each field counts only when those before it are equal: layer 2 with order 0 beats layer 1
    // with order 9. Larger wins, except for distance, where the nearer hit does.
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.distance < b.distance;
}

// Calls the nearest handler of type H at or above target and returns the object that carries it,
// or null when there is none. A null target is allowed and sends nothing.
template <class H, class F>
SceneObject* Send(SceneObject* target, F&& call) {
    SceneObject* owner = nullptr;
    if (H* handler = EventSystem::FindHandler<H>(target, &owner))
        RunGuarded([&] { call(*handler); });
    return owner;
}

}  // namespace

void Raycaster::OnEnable() {
    EventSystem::Current().AddRaycaster(*this);
}
void Raycaster::OnDisable() {
    // Looked up without Current, which would set up the input step just to unregister from it.
    if (auto* system = Runtime::Current().FindStatic<EventSystem>()) system->RemoveRaycaster(*this);
}

EventSystem& EventSystem::Current() {
    Input::Current();  // hooks both into the frame
    return Runtime::Current().Static<EventSystem>();
}

// Adding a raycaster twice has no effect. The list does not own its raycasters, so each must be
// removed before it is destroyed.
void EventSystem::AddRaycaster(Raycaster& raycaster) {
    if (std::find(raycasters_.begin(), raycasters_.end(), &raycaster) == raycasters_.end()) {
        raycasters_.push_back(&raycaster);
    }
}

void EventSystem::RemoveRaycaster(Raycaster& raycaster) {
    std::erase(raycasters_, &raycaster);
}

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    results.clear();
    // Raycast must not add or remove raycasters, as that would invalidate this loop's iterators.
    for (Raycaster* raycaster : raycasters_) {
        if (raycaster->IsActiveAndEnabled()) raycaster->Raycast(pointer, results);
    }
    // Stable, by insertion after equals: a stable sort's buffer would allocate on every touch.
    for (auto next = results.begin(); next != results.end(); ++next) {
        // Everything before next is already sorted. With depths 9, 7, 5 and a next of 7,
        // upper_bound points at the 5 and the rotation gives 9, 7, 7, 5, the newer 7 last.
        std::rotate(std::upper_bound(results.begin(), next, *next, Before), next, next + 1);
    }
}

// Returns a copy, because hits_ is a shared buffer that the next call overwrites; keeping it as a
// member lets its capacity be reused.
RaycastResult EventSystem::FirstHit(const PointerEventData& pointer) {
    RaycastAll(pointer, hits_);
    for (const auto& hit : hits_) {
        if (hit.IsValid()) return hit;
    }
    return {};
}

SceneObject* EventSystem::ObjectAt(glm::vec2 position) {
    PointerEventData probe;
    probe.position = position;
    return FirstHit(probe).object.Get();
}

// The result points at the finger's own slot, which the finger's next press fills anew, so it
// should not be kept.
const PointerEventData* EventSystem::Pointer(int finger) const {
    if (finger < 0 || finger >= kMaxFingers || !down_[static_cast<std::size_t>(finger)])
        return nullptr;
    return &pointers_[static_cast<std::size_t>(finger)];
}

void EventSystem::Process(Input& input) {
    for (const PointerEvent& event : input.PointerEvents()) {
        if (event.finger < 0 || event.finger >= kMaxFingers) continue;
        const auto index = static_cast<std::size_t>(event.finger);
        PointerEventData& pointer = pointers_[index];
        switch (event.action) {
            case PointerAction::Down:
                // A press that arrives while disabled is dropped whole: down_ stays false, so the
                // moves and the lift that follow are ignored too.
                if (!enabled_ || down_[index]) break;
                down_[index] = true;
                pointer.pointerId = event.finger;
                pointer.delta = {0, 0};
                pointer.position = event.position;
                Press(pointer);
                break;
            case PointerAction::Move:
                if (!down_[index]) break;
                // Position is tracked even while disabled, so that the first delta after enabling
                // does not contain the whole distance moved in between.
                pointer.delta = event.position - pointer.position;
                pointer.position = event.position;
                if (enabled_) Move(pointer);
                break;
            case PointerAction::Up:
            case PointerAction::Cancel:
                if (!down_[index]) break;
                pointer.delta = event.position - pointer.position;
                pointer.position = event.position;
                // A lift while disabled is handled as a cancel: no click, but the press and drag
                // are still closed. down_ is cleared only afterwards, so Pointer still answers
                // inside the handlers.
                Release(pointer, !enabled_ || event.action == PointerAction::Cancel);
                down_[index] = false;
                break;
        }
    }
    if (enabled_ && input.ScrollDelta() != 0) Scroll(input.ScrollPosition(), input.ScrollDelta());
}

// Compares the hit objects, not the handlers' owners: moving between two children of one handling
// parent sends that parent an exit and then an enter. pointerEnter changes between the two calls,
// so the exit handler still sees the old object.
void EventSystem::Hover(PointerEventData& pointer, SceneObject* target) {
    SceneObject* previous = pointer.pointerEnter.Get();
    if (previous == target) return;
    if (previous) Send<PointerExitHandler>(previous, [&](auto& h) { h.OnPointerExit(pointer); });
    pointer.pointerEnter = Handle<SceneObject>(target);
    if (target) Send<PointerEnterHandler>(target, [&](auto& h) { h.OnPointerEnter(pointer); });
}

void EventSystem::Press(PointerEventData& pointer) {
    pointer.used = false;
    pointer.eligibleForClick = true;
    pointer.dragging = false;
    pointer.pressPosition = pointer.position;
    pointer.pointerCurrentRaycast = FirstHit(pointer);
    pointer.pointerPressRaycast = pointer.pointerCurrentRaycast;
    SceneObject* hit = pointer.pointerCurrentRaycast.object.Get();
    // Hover comes first so that a handler gets its enter before its press.
    Hover(pointer, hit);

    SceneObject* pressed =
        Send<PointerDownHandler>(hit, [&](auto& h) { h.OnPointerDown(pointer); });
    // Something that only takes clicks still counts as what was pressed.
    if (!pressed && hit) {
        SceneObject* owner = nullptr;
        if (FindHandler<PointerClickHandler>(hit, &owner)) pressed = owner;
    }
    // pointerPress is the object whose component took the press, rawPointerPress the one actually
    // hit, perhaps a child of it. Both are set after OnPointerDown has run, so that handler cannot
    // rely on them.
    pointer.pointerPress = Handle<SceneObject>(pressed);
    pointer.rawPointerPress = Handle<SceneObject>(hit);

    // Searched separately from the press, so a button can be pressed while a parent of it is ready
    // to be dragged.
    SceneObject* dragOwner = nullptr;
    FindHandler<DragHandler>(hit, &dragOwner);
    pointer.pointerDrag = Handle<SceneObject>(dragOwner);
    if (dragOwner) {
        Send<InitializePotentialDragHandler>(
            dragOwner, [&](auto& h) { h.OnInitializePotentialDrag(pointer); });
    }
}

void EventSystem::Move(PointerEventData& pointer) {
    pointer.pointerCurrentRaycast = FirstHit(pointer);
    Hover(pointer, pointer.pointerCurrentRaycast.object.Get());

    SceneObject* drag = pointer.pointerDrag.Get();
    if (!drag) return;
    if (!pointer.dragging) {
        // Measured in a straight line from the press, not along the path. With a threshold of 10,
        // moving by (6, 6) is about 8.5 and waits; (8, 8) is about 11.3 and begins the drag.
        const float moved = glm::length(pointer.position - pointer.pressPosition);
        if (pointer.useDragThreshold && moved < dragThreshold_) return;
        pointer.dragging = true;
        Send<BeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(pointer); });
        // Dragging something else than what was pressed releases the press: no click follows.
        SceneObject* pressed = pointer.pointerPress.Get();
        // When the pressed object is also the dragged one, the press is kept and Release may still
        // send a click.
        if (pressed && pressed != drag) {
            Send<PointerUpHandler>(pressed, [&](auto& h) { h.OnPointerUp(pointer); });
            pointer.eligibleForClick = false;
            pointer.pointerPress.Reset();
            pointer.rawPointerPress.Reset();
        }
    }
    // Fetched again because the handlers called above may have changed it. The move that begins a
    // drag also sends the first OnDrag.
    if (SceneObject* target = pointer.pointerDrag.Get()) {
        Send<DragHandler>(target, [&](auto& h) { h.OnDrag(pointer); });
    }
}

void EventSystem::Release(PointerEventData& pointer, bool canceled) {
    pointer.pointerCurrentRaycast = FirstHit(pointer);
    SceneObject* hit = pointer.pointerCurrentRaycast.object.Get();

    if (SceneObject* pressed = pointer.pointerPress.Get()) {
        Send<PointerUpHandler>(pressed, [&](auto& h) { h.OnPointerUp(pointer); });
        SceneObject* clickOwner = nullptr;
        // The click needs the object under the finger to lead to the same owner as the press, so
        // pressing a button's label and lifting over its icon still clicks.
        FindHandler<PointerClickHandler>(hit, &clickOwner);
        if (!canceled && pointer.eligibleForClick && clickOwner == pressed) {
            pointer.clickCount += 1;
            pointer.clickTime = Runtime::Current().GetTime().unscaledTime;
            Send<PointerClickHandler>(pressed, [&](auto& h) { h.OnPointerClick(pointer); });
        }
    }
    // Sent only after a begun drag, and on a cancel as well, so a begin is matched by an end while
    // the target exists.
    if (SceneObject* drag = pointer.pointerDrag.Get(); drag && pointer.dragging) {
        Send<EndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(pointer); });
    }
    pointer.eligibleForClick = false;
    pointer.dragging = false;
    pointer.pointerPress.Reset();
    pointer.rawPointerPress.Reset();
    pointer.pointerDrag.Reset();
    // A finger that lifts leaves whatever it was over.
    Hover(pointer, nullptr);
}

// Uses a temporary pointer, so scrolling leaves the state of the fingers untouched.
void EventSystem::Scroll(glm::vec2 position, float delta) {
    PointerEventData probe;
    probe.position = position;
    probe.scrollDelta = {0, delta};
    probe.pointerCurrentRaycast = FirstHit(probe);
    Send<ScrollHandler>(probe.pointerCurrentRaycast.object.Get(),
                        [&](auto& h) { h.OnScroll(probe); });
}

}  // namespace Engine
