/*
 * Scrolls a content rectangle inside a view by dragging, wheel, scrollbars or a normalized
 * position. Both bounds are measured in the view's local space, and Offset turns them into the
 * correction that brings the content back to the edge. The input handlers move the content at
 * once. LateUpdate adds inertia and the elastic return, then compares the result with the last
 * frame and, on a change, updates the scrollbars and emits the new position. Scrollbar changes
 * come back through SetNormalizedPosition, with settingScrollbars_ breaking the loop.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Scrollbar.h"

namespace Engine {
namespace {

constexpr std::string_view kMovementTypes[] = {"Unrestricted", "Elastic", "Clamped"};
constexpr std::string_view kVisibilities[] = {"Permanent", "AutoHide", "AutoHideAndExpandViewport"};
// Tolerance for comparing edges, so that rounding in the conversion between spaces does not count
// as being past the edge.
constexpr float kEpsilon = 0.001f;

// A critically damped spring from `current` towards `target`, taking about `smoothTime` seconds;
// `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below valid when the elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // A close approximation of exp(-x) that stays between 0 and 1 for long frames too, so a large
    // step does not blow up. For x = 1 it gives 1 / 2.715, about 0.368.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    // Uses the old velocity, so it has to come before the next line overwrites it. Starting at
    // rest 100 away from the target with x = 1, temp is 100 and the remaining distance is 200 *
    // 0.368, about 74.
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

// How far a drag `overStretch` past the edge actually moves the content: less and less, never
// more than the view's size.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // For a drag 100 past the edge of a view 200 long, the fraction is 1 - 1 / 1.275, about 0.216,
    // so the content moves about 43.
    return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

// Falls back to this object's own rectangle when no viewport is set, and is null if that is not a
// LayoutRect either.
LayoutRect* ScrollRect::View() const {
    if (LayoutRect* v = viewport.Get()) return v;
    return dynamic_cast<LayoutRect*>(&GetTransform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const LayoutRect* view = View();
    if (!view) return {};
    return {view->Rect().Min(), view->Rect().Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const LayoutRect* c = content.Get();
    const LayoutRect* view = View();
    if (!c || !view) return {};
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    // Starts inside out, so the first corner sets both ends.
    Bounds b{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec3& corner : corners) {
        // Going through world space takes the content's own scale and rotation into account.
        const glm::vec2 p = view->WorldToLocalPoint({corner.x, corner.y});
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    const glm::vec2 viewSize = ViewBounds().Size();
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the view is treated as if it filled it, with the extra room shared
        // out by the pivot. For a view 200 high, content 120 high and a pivot y of 1, all 80 go
        // below, so the content rests at the top.
        const float excess = viewSize[axis] - b.Size()[axis];
        if (excess <= 0) continue;
        b.min[axis] -= excess * c->Pivot()[axis];
        b.max[axis] += excess * (1 - c->Pivot()[axis]);
    }
    return b;
}

// Tests the content as if it had already moved by delta, and returns the further move that closes
// any gap at an edge. With a view from 0 to 200 and content from 0 to 500, a delta of 30 leaves a
// gap of 30 at the low end and gives -30. Axes that do not scroll keep 0.
glm::vec2 ScrollRect::Offset(glm::vec2 delta) const {
    glm::vec2 offset{0};
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds(), bounds = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        const float min = bounds.min[axis] + delta[axis], max = bounds.max[axis] + delta[axis];
        if (min > view.min[axis] + kEpsilon) {
            offset[axis] = view.min[axis] - min;
        } else if (max < view.max[axis] - kEpsilon) {
            offset[axis] = view.max[axis] - max;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    LayoutRect* c = content.Get();
    if (!c) return;
    const glm::vec2 current = c->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // Skips equal positions because setting one recalculates the rectangle.
    if (position != current) c->SetAnchoredPosition(position);
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    const Bounds view = ViewBounds(), bounds = ContentBounds();
    glm::vec2 result{0};
    for (int axis = 0; axis < 2; ++axis) {
        const float spare = bounds.Size()[axis] - view.Size()[axis];
        if (spare <= kEpsilon) {
            // Nothing to scroll on this axis, so there is no fraction to compute and the answer is
            // one of the two ends.
            result[axis] = view.min[axis] > bounds.min[axis] + kEpsilon ? 1.0f : 0.0f;
        } else {
            // 0 means that the left or bottom edges meet, 1 the right or top ones. For a view from
            // 0 to 200 and content from -150 to 350, the spare length is 300 and the result 0.5.
            result[axis] = (view.min[axis] - bounds.min[axis]) / spare;
        }
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    LayoutRect* c = content.Get();
    if (!c) return;
    const Bounds view = ViewBounds(), bounds = ContentBounds();
    const float spare = bounds.Size()[axis] - view.Size()[axis];
    // The inverse of NormalizedPosition. For a view from 0 to 200, content from -150 to 350 and a
    // value of 1, delta is 0 - 300 + 150 = -150, which brings the content's top to 200. The value
    // is not clamped.
    const float delta = view.min[axis] - value * spare - bounds.min[axis];
    if (std::abs(delta) <= 0.01f) return;
    glm::vec2 position = c->AnchoredPosition();
    position[axis] += delta;
    c->SetAnchoredPosition(position);
    // Otherwise leftover inertia would carry the content away from the position just set.
    velocity_[axis] = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    LayoutRect* view = View();
    if (!IsActiveAndEnabled() || !view || !content) return;
    // Remembers where pointer and content were, so that OnDrag works from the total movement and
    // small errors do not add up. The pointer is kept in the view's space, which does not move
    // with the content.
    pointerStart_ = view->WorldToLocalPoint(data.position);
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    LayoutRect* view = View();
    LayoutRect* c = content.Get();
    if (!dragging_ || !view || !c) return;
    glm::vec2 position = contentStart_ + (view->WorldToLocalPoint(data.position) - pointerStart_);
    const glm::vec2 offset = Offset(position - c->AnchoredPosition());
    // Puts the content right at the edge, which is all that clamped movement needs. Elastic
    // movement then gives part of it back: 100 past the edge of a view 200 long, the offset is
    // -100 and RubberDelta about -43, so the content ends about 43 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const glm::vec2 viewSize = ViewBounds().Size();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    LayoutRect* c = content.Get();
    if (!IsActiveAndEnabled() || !c) return;
    const float notches = data.scrollDelta.y;
    glm::vec2 position = c->AnchoredPosition();
    // Turning the wheel up shows what lies above, or to the left when only that way scrolls.
    if (vertical) {
        position.y -= notches * scrollSensitivity;
    } else if (horizontal) {
        position.x += notches * scrollSensitivity;
    }
    // Elastic content may go past the edge here; LateUpdate pulls it back.
    if (movementType == MovementType::Clamped) position += Offset(position - c->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    LayoutRect* c = content.Get();
    if (!c) return;
    // Runs first because showing or hiding a bar can resize the viewport, and the bounds below
    // must reflect that.
    UpdateScrollbarVisibility();
    // Unscaled time keeps the scrolling going when the game's time is slowed or paused.
    const float dt = static_cast<float>(Runtime::Current().GetTime().unscaledDeltaTime);
    const glm::vec2 offset = Offset({0, 0});
    if (!dragging_ && dt > 0 && (offset != glm::vec2(0) || velocity_ != glm::vec2(0))) {
        glm::vec2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            const bool movable = axis == 0 ? horizontal : vertical;
            if (movable && movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                // The target is worked out afresh each frame from the remaining offset, and only
                // the velocity carries over. Speeds below 1 are cut to 0 so that the motion comes
                // to an end.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity, dt);
                velocity_[axis] = std::abs(speed) < 1 ? 0 : speed;
            } else if (movable && inertia) {
                // Raising the rate to the power of dt makes the slowdown independent of the frame
                // rate. With a rate of 0.25, half a second halves the speed, whether in one step
                // or in several.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += Offset(position - c->AnchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Must read previousPosition_ before it is updated below. The blend smooths out uneven
        // pointer movement: at a dt of 0.02 each frame takes over a fifth of the difference. The
        // result becomes the inertia after release.
        const glm::vec2 measured = (c->AnchoredPosition() - previousPosition_) / dt;
        velocity_ += (measured - velocity_) * std::min(1.0f, dt * 10);
    }
    const Bounds view = ViewBounds(), bounds = ContentBounds();
    // The view and the content are compared as well, since a resize changes the bars even when the
    // content has not moved.
    if (c->AnchoredPosition() != previousPosition_ || view.min != previousView_.min ||
        view.max != previousView_.max || bounds.min != previousContent_.min ||
        bounds.max != previousContent_.max) {
        UpdateScrollbars(Offset({0, 0}));
        onValueChanged_.Emit(NormalizedPosition());
        previousPosition_ = c->AnchoredPosition();
        previousView_ = view;
        previousContent_ = bounds;
    }
}

void ScrollRect::UpdateScrollbars(glm::vec2 offset) {
    const Bounds view = ViewBounds(), bounds = ContentBounds();
    const glm::vec2 normalized = NormalizedPosition();
    // Keeps the listeners from treating these updates as user input and moving the content again.
    settingScrollbars_ = true;
    Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar || bounds.Size()[axis] <= 0) continue;
        // The handle shows the visible share and shrinks while the content is past its edge. A
        // view of 200 over content of 500 gives 0.4, and 50 past the edge gives 0.3.
        bar->SetSize(std::clamp((view.Size()[axis] - std::abs(offset[axis])) / bounds.Size()[axis],
                                0.0f, 1.0f));
        bar->SetValueWithoutNotify(normalized[axis]);
    }
    settingScrollbars_ = false;
}

void ScrollRect::UpdateScrollbarVisibility() {
    const ScrollbarVisibility modes[2] = {horizontalScrollbarVisibility,
                                          verticalScrollbarVisibility};
    Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
    LayoutRect* view = viewport.Get();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar || modes[axis] == ScrollbarVisibility::Permanent) continue;
        // Measured along the bar's own axis, which the room it takes does not change.
        const float viewLength = ViewBounds().Size()[axis];
        const bool needed = ContentBounds().Size()[axis] > viewLength + 0.01f;
        if (bar->Owner().ActiveSelf() != needed) bar->Owner().SetActive(needed);
        // Only a separate viewport can make room. viewport is read without the fallback of View(),
        // so view may be null here.
        if (modes[axis] != ScrollbarVisibility::AutoHideAndExpandViewport || !view ||
            view == &GetTransform())
            continue;
        // The vertical bar takes room at the right, the horizontal one at the bottom.
        const int across = 1 - axis;
        auto* barRect = dynamic_cast<LayoutRect*>(&bar->GetTransform());
        const float room = needed && barRect
                               ? barRect->Size()[across] + (axis == 1 ? verticalScrollbarSpacing
                                                                      : horizontalScrollbarSpacing)
                               : 0;
        glm::vec2 size = view->SizeDelta(), position = view->AnchoredPosition();
        // With the viewport stretched across this axis, a negative size delta makes it that much
        // smaller than its parent.
        size[across] = -room;
        // Moves the pivot so that the left or top edge stays put. With a room of 20 and a pivot of
        // 0.5, x shifts by -10 for a vertical bar and y by 10 for a horizontal one.
        position[across] = across == 0 ? -room * view->Pivot().x : room * (1 - view->Pivot().y);
        if (size != view->SizeDelta()) view->SetSizeDelta(size);
        if (position != view->AnchoredPosition()) view->SetAnchoredPosition(position);
    }
}

void ScrollRect::Listen(bool on) {
    // Unsubscribes from the remembered bars and not from the public fields, which may have been
    // given other bars since. As this happens on every call, listening twice does not subscribe
    // twice.
    if (Scrollbar* bar = listenedHorizontal_.Get())
        bar->OnValueChanged().Unsubscribe(horizontalListener_);
    if (Scrollbar* bar = listenedVertical_.Get())
        bar->OnValueChanged().Unsubscribe(verticalListener_);
    listenedHorizontal_ = on ? horizontalScrollbar : Handle<Scrollbar>();
    listenedVertical_ = on ? verticalScrollbar : Handle<Scrollbar>();
    if (Scrollbar* bar = listenedHorizontal_.Get()) {
        // The callback captures this, so the subscription has to end before this object does;
        // OnDisable takes care of that through Listen(false).
        horizontalListener_ = bar->OnValueChanged().Subscribe([this](float v) {
            if (!settingScrollbars_) SetNormalizedPosition(v, 0);
        });
    }
    if (Scrollbar* bar = listenedVertical_.Get()) {
        verticalListener_ = bar->OnValueChanged().Subscribe([this](float v) {
            if (!settingScrollbars_) SetNormalizedPosition(v, 1);
        });
    }
}

void ScrollRect::OnEnable() {
    Listen(true);
    // A position far from the real one makes the next LateUpdate see a change, so the bars are
    // updated and the value is emitted once after enabling.
    if (content) previousPosition_ = content->AnchoredPosition() + glm::vec2(1e9f);
}

void ScrollRect::OnDisable() {
    Listen(false);
    // Ends a drag in progress, so that enabling the object again does not resume it with old start
    // positions.
    dragging_ = false;
    velocity_ = {0, 0};
}

// Covers the settings only; drag state, velocity and the remembered bars are not described.
void ScrollRect::DescribeFields(FieldVisitor& fields) {
    fields.Field("content", content);
    fields.Field("viewport", viewport);
    fields.Field("horizontal", horizontal);
    fields.Field("vertical", vertical);
    fields.Field("movementType", movementType, kMovementTypes);
    fields.Field("elasticity", elasticity);
    fields.Field("inertia", inertia);
    fields.Field("decelerationRate", decelerationRate);
    fields.Field("scrollSensitivity", scrollSensitivity);
    fields.Field("horizontalScrollbar", horizontalScrollbar);
    fields.Field("verticalScrollbar", verticalScrollbar);
    fields.Field("horizontalScrollbarVisibility", horizontalScrollbarVisibility, kVisibilities);
    fields.Field("verticalScrollbarVisibility", verticalScrollbarVisibility, kVisibilities);
    fields.Field("horizontalScrollbarSpacing", horizontalScrollbarSpacing);
    fields.Field("verticalScrollbarSpacing", verticalScrollbarSpacing);
}

}  // namespace Engine
