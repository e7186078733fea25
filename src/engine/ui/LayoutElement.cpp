/*
 * Feeds sizes into the layout system and fits single rectangles to their content or to a ratio.
 * LayoutElement and ContentSizeFitter mark a rectangle for rebuild when enabled, and the fitter
 * then acts when its axis is set, whereas AspectRatioFitter does its work in Apply, on enable and
 * on each update, outside the layout callbacks. Objects whose transform is not a LayoutRect are
 * left alone.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/LayoutSystem.h"

namespace Engine {
namespace {
constexpr std::string_view kFitModes[] = {"Unconstrained", "MinSize", "PreferredSize"};
constexpr std::string_view kAspectModes[] = {"None", "WidthControlsHeight", "HeightControlsWidth",
                                             "FitInParent", "EnvelopeParent"};
}  // namespace

void LayoutElement::SetDirty() {
    auto* rect = dynamic_cast<LayoutRect*>(&GetTransform());
    if (!rect) return;
    // The parent is marked rather than this rectangle, because these sizes are read by the
    // parent's layout. Without a parent rectangle there is nothing to do.
    if (LayoutRect* parent = rect->ParentRect()) LayoutSystem::Current().MarkForRebuild(*parent);
}

void LayoutElement::DescribeFields(FieldVisitor& fields) {
    fields.Field("ignoreLayout", ignoreLayout);
    fields.Field("minWidth", minWidth);
    fields.Field("minHeight", minHeight);
    fields.Field("preferredWidth", preferredWidth);
    fields.Field("preferredHeight", preferredHeight);
    fields.Field("flexibleWidth", flexibleWidth);
    fields.Field("flexibleHeight", flexibleHeight);
    fields.Field("layoutPriority", layoutPriority);
}

void ContentSizeFitter::OnEnable() {
    if (auto* rect = dynamic_cast<LayoutRect*>(&GetTransform()))
        LayoutSystem::Current().MarkForRebuild(*rect);
}

// Axis 0 is width and 1 is height. An Unconstrained axis keeps its present size.
void ContentSizeFitter::Fit(int axis) {
    auto* rect = dynamic_cast<LayoutRect*>(&GetTransform());
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (!rect || mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? Axis::Horizontal : Axis::Vertical, size);
}

void ContentSizeFitter::DescribeFields(FieldVisitor& fields) {
    fields.Field("horizontalFit", horizontalFit, kFitModes);
    fields.Field("verticalFit", verticalFit, kFitModes);
}

// Runs on every update, so sizes and positions are compared first and written only when they
// differ. A ratio of 0 or less does nothing, which also keeps the divisions below valid.
void AspectRatioFitter::Apply() {
    auto* rect = dynamic_cast<LayoutRect*>(&GetTransform());
    if (!rect || aspectRatio <= 0) return;
    const glm::vec2 size = rect->Size();
    switch (aspectMode) {
        case AspectMode::None: return;
        case AspectMode::WidthControlsHeight:
            if (size.y != size.x / aspectRatio)
                rect->SetSizeWithCurrentAnchors(Axis::Vertical, size.x / aspectRatio);
            return;
        case AspectMode::HeightControlsWidth:
            if (size.x != size.y * aspectRatio)
                rect->SetSizeWithCurrentAnchors(Axis::Horizontal, size.y * aspectRatio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            LayoutRect* parent = rect->ParentRect();
            if (!parent) return;
            const glm::vec2 area = parent->Size();
            glm::vec2 fitted{area.x, area.x / aspectRatio};
            const bool tooTall = fitted.y > area.y;
            // Starts from the parent's full width and switches to its full height when the mode
            // calls for it. With ratio 2 in a 100 by 100 parent the first try is 100 by 50, not
            // too tall: FitInParent keeps it, while EnvelopeParent switches to 200 by 100 and
            // covers the parent.
            if ((aspectMode == AspectMode::FitInParent) == tooTall)
                fitted = {area.y * aspectRatio, area.y};
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            if (rect->SizeDelta() != fitted) rect->SetSizeDelta(fitted);
            if (rect->AnchoredPosition() != glm::vec2(0)) rect->SetAnchoredPosition({0, 0});
            return;
        }
    }
}

void AspectRatioFitter::DescribeFields(FieldVisitor& fields) {
    fields.Field("aspectMode", aspectMode, kAspectModes);
    fields.Field("aspectRatio", aspectRatio);
}

}  // namespace Engine
