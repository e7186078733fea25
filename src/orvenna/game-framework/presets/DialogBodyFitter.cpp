/*
 * Sets a dialog body's rectangle from the size of another rectangle, its content, with a cap on
 * each axis. Awake looks up the canvas for its scale factor and applies once. Nothing here watches
 * the content or the screen, so Apply has to be called again after either changes.
 */
#include "orvenna/game-framework/presets/DialogBodyFitter.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::DialogBodyFitter);

namespace Orvenna::GameFramework::Presets {

glm::vec2 DialogBodyFitter::FitSize(glm::vec2 contentSize, glm::vec2 screenPixels,
                                    float canvasScale, ScreenOrientation orientation,
                                    const Limits& limits) {
    const bool portrait = orientation == ScreenOrientation::Portrait;
    const glm::vec2 maximum =
        portrait ? glm::vec2(limits.maxWidthInPortrait, limits.maxHeightInPortrait)
                 : glm::vec2(limits.maxWidthInLandscape, limits.maxHeightInLandscape);
    // Dividing by the scale turns pixels into canvas units, so canvasScale must not be zero. With
    // the default limits, a 1080x1920 portrait screen at scale 1.5 allows 576x1024, so content of
    // 700x600 becomes 576x600: each axis is capped separately and proportions are not kept.
    const glm::vec2 screenShare = limits.maxRatioToScreen * screenPixels / canvasScale;
    return {std::min({contentSize.x, screenShare.x, maximum.x}),
            std::min({contentSize.y, screenShare.y, maximum.y})};
}

void DialogBodyFitter::SetContent(Engine::LayoutRect* content) {
    // Only stores the content; the size changes at the next Apply.
    content_ = content;
}

void DialogBodyFitter::Awake() {
    canvas_ = Owner().GetComponentInParent<Engine::Canvas>();
    Apply();
}

void DialogBodyFitter::Apply() {
    const Engine::Screen& screen = Engine::Screen::Current();
    // A square screen counts as portrait.
    Apply(screen.Height() >= screen.Width() ? ScreenOrientation::Portrait
                                            : ScreenOrientation::LandscapeLeft);
}

void DialogBodyFitter::Apply(ScreenOrientation orientation) {
    Engine::LayoutRect* content = content_.Get();
    auto* own = dynamic_cast<Engine::LayoutRect*>(&Owner().GetTransform());
    // Without content or a layout rectangle of its own, the object keeps its present size.
    if (!content || !own) return;
    // With no canvas found, one pixel is taken as one canvas unit.
    const float scale = canvas_ ? canvas_->ScaleFactor() : 1.0f;
    own->SetSizeDelta(FitSize(content->Rect().Size(), Engine::Screen::Current().Size(), scale,
                              orientation, limits_));
}

void DialogBodyFitter::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("content", content_);
    fields.Field("maxRatioToScreen", limits_.maxRatioToScreen);
    fields.Field("maxWidthInPortrait", limits_.maxWidthInPortrait);
    fields.Field("maxHeightInPortrait", limits_.maxHeightInPortrait);
    fields.Field("maxWidthInLandscape", limits_.maxWidthInLandscape);
    fields.Field("maxHeightInLandscape", limits_.maxHeightInLandscape);
}

}  // namespace Orvenna::GameFramework::Presets
