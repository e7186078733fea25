#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace Orvenna::View::UI {

// A link-like text with a separate underline graphic kept as wide as the text's preferred width,
// `underlineSpace` below its bottom edge, on the canvas's pixel grid, in its colour. When it is
// created it forces its look: one unwrapped line, centred, no rich text, blue, 32 high, and the
// content-size fitter on its object set to the preferred size both ways (added when missing).
class UnderlineText : public Engine::Text {
public:
    static constexpr float DefaultUnderlineSpace = 0;

    Engine::Graphic* UnderlineGraphic() const { return underlineGraphic_.Get(); }
    void SetUnderlineGraphic(Engine::Graphic* graphic);
    float UnderlineSpace() const { return underlineSpace_; }
    // The underline's height; 0 without one, and writing then does nothing.
    float UnderlineSize() const;
    void SetUnderlineSize(float height);

    void SetVerticesDirty() override;
    void CrossFadeColor(Engine::Color target, float duration, bool ignoreTimeScale,
                        bool useAlpha) override;

    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    void UpdateUnderline();

    Engine::Handle<Engine::Graphic> underlineGraphic_;
    float underlineSpace_ = DefaultUnderlineSpace;
};

}  // namespace Orvenna::View::UI
