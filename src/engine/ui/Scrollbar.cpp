/*
 * Turns pointer positions into a value between 0 and 1, and that value into anchors for the
 * handle. Presses beside the handle and drags go through FollowPointer to Set, which clamps,
 * snaps, redraws and then notifies. A press stores the grab offset that later drags subtract.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/LayoutRect.h"

namespace Engine {
namespace {
// Same order as the Direction enumerators, of which AxisIndex treats the last two as vertical.
constexpr std::string_view kDirections[] = {"LeftToRight", "RightToLeft", "BottomToTop",
                                            "TopToBottom"};
}  // namespace

void Scrollbar::SetValue(float v) {
    Set(v, true);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::Set(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
        v = std::round(v * steps) / steps;
    }
    const bool changed = v != value;
    value = v;
    // Runs before the signal, so listeners find the handle already in place.
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Emit(value);
}

void Scrollbar::SetSize(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == size) return;
    size = v;
    UpdateVisuals();
}

LayoutRect* Scrollbar::Track() const {
    LayoutRect* handle = handleRect.Get();
    return handle ? handle->ParentRect() : nullptr;
}

void Scrollbar::UpdateVisuals() {
    LayoutRect* handle = handleRect.Get();
    if (!handle) return;
    const int axis = AxisIndex();
    // Only 1 - size of the track is left to move in: value 0.5 with size 0.2 spans 0.4 to 0.6.
    const float start = (ReverseValue() ? 1 - value : value) * (1 - size);
    glm::vec2 min{0, 0}, max{1, 1};
    min[axis] = start;
    max[axis] = start + size;
    if (handle->AnchorMin() != min || handle->AnchorMax() != max) handle->SetAnchors(min, max);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    LayoutRect* handle = handleRect.Get();
    LayoutRect* track = Track();
    if (!handle || !track || !IsInteractable()) return;
    const int axis = AxisIndex();
    const glm::vec2 inHandle = handle->WorldToLocalPoint(data.position);
    if (handle->Rect().Contains(inHandle)) {
        // Keeps the grabbed point under the finger, so the handle does not jump when the drag
        // starts.
        grabOffset_ = inHandle[axis] - handle->Rect().Center()[axis];
    } else {
        grabOffset_ = 0;
        FollowPointer(data.position);
    }
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (IsInteractable()) FollowPointer(data.position);
}

void Scrollbar::FollowPointer(glm::vec2 screenPoint) {
    LayoutRect* track = Track();
    if (!track) return;
    const int axis = AxisIndex();
    const LocalRect area = track->Rect();
    const float travel = area.Size()[axis] * (1 - size);
    // A handle that fills the track cannot move; leaving here also avoids dividing by zero.
    if (travel <= 0) return;
    const float centre = track->WorldToLocalPoint(screenPoint)[axis] - grabOffset_;
    // On a track from -50 to 50 with size 0.2, a centre at 10 gives a start of 50 out of a travel
    // of 80, so 0.625.
    const float handleStart = centre - area.Size()[axis] * size / 2 - area.Min()[axis];
    const float fraction = std::clamp(handleStart / travel, 0.0f, 1.0f);
    SetValue(ReverseValue() ? 1 - fraction : fraction);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::DescribeFields(FieldVisitor& fields) {
    Selectable::DescribeFields(fields);
    fields.Field("handleRect", handleRect);
    fields.Field("direction", direction, kDirections);
    fields.Field("value", value);
    fields.Field("size", size);
    fields.Field("numberOfSteps", numberOfSteps);
}

}  // namespace Engine
