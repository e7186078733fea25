/*
 * Turns changes to a drawn element into marks that make its canvas redraw and its layout run
 * again. Colour changes, fades and switching on or off lead to SetVerticesDirty, which raises a
 * version number and marks the nearest canvas. Depth and clipping come in the other direction,
 * through SetDrawState, and hit tests read that stored state rather than looking up the masks
 * themselves.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/LayoutSystem.h"

namespace Engine {

void Graphic::SetColor(Color value) {
    if (color == value) return;
    color = value;
    SetVerticesDirty();
}

LayoutRect& Graphic::Rect() const {
    // The reference cast throws when the object's transform is not a LayoutRect;
    // ContainsScreenPoint and SetLayoutDirty cast a pointer instead and accept that case.
    return dynamic_cast<LayoutRect&>(GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::Above(Owner());
}

bool Graphic::ContainsScreenPoint(glm::vec2 point) const {
    if (clipped_ && !clipRect_.Contains(point)) return false;
    for (const auto& mask : maskRects_) {
        if (!mask.Contains(point)) return false;
    }
    auto* rect = dynamic_cast<LayoutRect*>(&GetTransform());
    return rect && rect->ContainsWorldPoint({point, 0});
}

void Graphic::SetDrawState(int depth, bool clipped, ScreenRect clipRect,
                           const std::vector<ScreenRect>& masks) {
    depth_ = depth;
    clipped_ = clipped;
    clipRect_ = clipRect;
    maskRects_ = masks;
}

void Graphic::PopulateMesh(UiMesh& mesh) {
    const LocalRect r = Rect().Rect();
    mesh.AddQuad(r.Min(), r.Max(), {0, 0}, {1, 1}, color);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Keeps the alpha the fade has at this moment, even if another fade is halfway through.
    if (!useAlpha) target.a = fade_.a;
    StartFade(target, duration, ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    StartFade(fade_.WithAlpha(alpha), duration, ignoreTimeScale);
}

void Graphic::StartFade(Color target, float duration, bool ignoreTimeScale) {
    // Each call takes a new number, and a running step stops once its own is out of date. An
    // immediate change therefore cancels an earlier fade too.
    const int generation = ++fadeGeneration_;
    if (duration <= 0) {
        if (fade_ != target) {
            fade_ = target;
            SetVerticesDirty();
        }
        return;
    }
    const Color from = fade_;
    Runtime& runtime = Runtime::Current();
    runtime.Scheduler().AddStep(Phase::Update, [self = Handle<Graphic>(this), &runtime, generation,
                                                from, target, duration, ignoreTimeScale,
                                                elapsed = 0.0f]() mutable {
        Graphic* graphic = self.Get();
        if (!graphic || graphic->fadeGeneration_ != generation) return false;
        const Time& time = runtime.GetTime();
        elapsed += static_cast<float>(ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
        // Fading alpha from 1 to 0 over 0.5 s gives t = 0.25 and alpha 0.75 after 0.125 s. The cap
        // stops a long frame from overshooting, and reaching 1 ends the step.
        const float t = std::min(1.0f, elapsed / duration);
        auto mix = [t](float a, float b) { return a + (b - a) * t; };
        graphic->fade_ = {mix(from.r, target.r), mix(from.g, target.g), mix(from.b, target.b),
                          mix(from.a, target.a)};
        graphic->SetVerticesDirty();
        return t < 1;
    });
}

void Graphic::SetVerticesDirty() {
    // Counted before the early return, so a change made without an owner still shows in the
    // version.
    ++contentVersion_;
    if (!HasOwner() || Owner().IsDestroyed()) return;
    if (Canvas* canvas = GetCanvas()) canvas->SetDirty();
}

void Graphic::SetLayoutDirty() {
    auto* rect = dynamic_cast<LayoutRect*>(&GetTransform());
    if (!rect || Owner().IsDestroyed()) return;
    LayoutSystem::Current().MarkForRebuild(*rect);
    if (LayoutRect* parent = rect->ParentRect()) LayoutSystem::Current().MarkForRebuild(*parent);
}

void Graphic::OnEnable() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    // Back to the initial value, so a disabled graphic does not keep its old place in the drawing
    // order.
    depth_ = -1;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Graphic::DescribeFields(FieldVisitor& fields) {
    fields.Field("color", color);
    fields.Field("raycastTarget", raycastTarget);
}

namespace {
// Switching a mask alters how the graphics below are clipped without touching their content
// versions, so the canvas has to be marked directly.
void MarkCanvas(Component& component) {
    if (Canvas* canvas = component.Owner().GetComponentInParent<Canvas>()) canvas->SetDirty();
}
}  // namespace

void RectMask2D::OnEnable() {
    MarkCanvas(*this);
}
void RectMask2D::OnDisable() {
    MarkCanvas(*this);
}
void Mask::OnEnable() {
    MarkCanvas(*this);
}
void Mask::OnDisable() {
    MarkCanvas(*this);
}
void Mask::DescribeFields(FieldVisitor& fields) {
    fields.Field("showMaskGraphic", showMaskGraphic);
}

}  // namespace Engine
