#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Canvas;
class LayoutRect;
}  // namespace Engine

namespace Orvenna::GameFramework::Presets {

// The ways the phone can be held. Only upright portrait counts as portrait here.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// Sizes a dialog's body to its content, but never past a share of the screen nor past a fixed
// maximum for the orientation. Sizes are in canvas units; the screen is in pixels.
class DialogBodyFitter : public Engine::Component {
public:
    struct Limits {
        float maxRatioToScreen = 0.8f;
        float maxWidthInPortrait = 980, maxHeightInPortrait = 1500;
        float maxWidthInLandscape = 1400, maxHeightInLandscape = 900;
    };

    // The body's size for a content size, a screen in pixels and the canvas's scale factor.
    static glm::vec2 FitSize(glm::vec2 contentSize, glm::vec2 screenPixels, float canvasScale,
                             ScreenOrientation orientation, const Limits& limits);

    // Sets this object's rectangle from the content's current size. The orientation is read from
    // the screen's shape: taller than wide is upright portrait.
    void Apply();
    // As Apply, for a known orientation.
    void Apply(ScreenOrientation orientation);

    void SetContent(Engine::LayoutRect* content);
    Limits& GetLimits() { return limits_; }

    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Engine::Handle<Engine::LayoutRect> content_;
    Limits limits_;
    Engine::Handle<Engine::Canvas> canvas_;
};

}  // namespace Orvenna::GameFramework::Presets
