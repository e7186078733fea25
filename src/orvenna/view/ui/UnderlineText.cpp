/*
 * Draws a text on one line with a separate graphic as its underline. Marking the vertices dirty is
 * the common path: it refits the line's width, position and colour to the text while the component
 * is active.
 */
#include "orvenna/view/ui/UnderlineText.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRect.h"

namespace Orvenna::View::UI {
namespace {

Engine::LayoutRect* RectOf(Engine::Component& component) {
    return dynamic_cast<Engine::LayoutRect*>(&component.GetTransform());
}

}  // namespace

// Marking the vertices dirty also places the new line at once when the component is active.
void UnderlineText::SetUnderlineGraphic(Engine::Graphic* graphic) {
    underlineGraphic_ = graphic;
    SetVerticesDirty();
}

float UnderlineText::UnderlineSize() const {
    Engine::Graphic* underline = underlineGraphic_.Get();
    return underline ? underline->Rect().Size().y : 0;
}

void UnderlineText::SetUnderlineSize(float height) {
    if (Engine::Graphic* underline = underlineGraphic_.Get())
        underline->Rect().SetSizeWithCurrentAnchors(Engine::Axis::Vertical, height);
}

// Sets style and colour on waking, so values given earlier for these do not last. Without
// wrapping, the preferred width is that of the whole line, and the fitter gives the rectangle that
// size.
void UnderlineText::Awake() {
    Text::Awake();
    style.wrap = false;
    style.overflow = Engine::TextOverflow::Overflow;
    style.anchor = Engine::TextAnchor::MiddleCenter;
    style.richText = false;
    color = Engine::Color{0, 0, 1, 1};
    style.fontSize = 32;
    auto* fitter = GetComponent<Engine::ContentSizeFitter>();
    if (!fitter) fitter = &Owner().AddComponent<Engine::ContentSizeFitter>();
    fitter->horizontalFit = Engine::FitMode::PreferredSize;
    fitter->verticalFit = Engine::FitMode::PreferredSize;
    SetAllDirty();
}

// Works from the preferred size, not the rectangle's current one, so it need not wait for the
// fitter. The position is copied in local coordinates, so the line matches when it shares the
// text's parent and horizontal pivot.
void UnderlineText::UpdateUnderline() {
    Engine::Graphic* underline = underlineGraphic_.Get();
    Engine::LayoutRect* own = RectOf(*this);
    if (!underline || !own) return;
    const Engine::Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    // Rounds to whole pixels: at scale 1.5, 10.3 becomes 15.45, then 15, and back to 10.
    const auto snap = [scale](float v) { return std::round(v * scale) / scale; };
    const glm::vec3 position = own->LocalPosition();
    // At y 100 with pivot 0.5 and a height of 40, the bottom is 80. The space below it is taken
    // off after rounding.
    const float bottom = position.y - own->Pivot().y * PreferredHeight();
    Engine::LayoutRect& line = underline->Rect();
    line.SetSizeWithCurrentAnchors(Engine::Axis::Horizontal, PreferredWidth());
    line.SetLocalPosition({snap(position.x), snap(bottom) - underlineSpace_, 0});
    if (!(underline->color == color)) underline->SetColor(color);
}

// The base class is told even when the component is inactive; only the underline is skipped.
void UnderlineText::SetVerticesDirty() {
    if (IsActiveAndEnabled()) UpdateUnderline();
    Text::SetVerticesDirty();
}

void UnderlineText::CrossFadeColor(Engine::Color target, float duration, bool ignoreTimeScale,
                                   bool useAlpha) {
    Text::CrossFadeColor(target, duration, ignoreTimeScale, useAlpha);
    if (Engine::Graphic* underline = underlineGraphic_.Get())
        underline->CrossFadeColor(target, duration, ignoreTimeScale, useAlpha);
}

void UnderlineText::DescribeFields(Engine::FieldVisitor& fields) {
    Text::DescribeFields(fields);
    fields.Field("underlineGraphic", underlineGraphic_);
    fields.Field("underlineSpace", underlineSpace_);
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::UnderlineText);
