#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Orvenna::View::UI {

// Caps the height a text asks of its layout group at `maxHeight` canvas units, so that a long
// text in a dialog's body keeps the body on the screen. Pair it with the text's best fit (its
// maxSize at the font size): the text then shrinks into the capped box instead of spilling.
class TextHeightLimit : public Engine::Component, public Engine::LayoutElementSource {
public:
    float maxHeight = 900;

    float PreferredHeight() const override;
    int LayoutPriority() const override { return 2; }
    void DescribeFields(Engine::FieldVisitor& fields) override;
};

}  // namespace Orvenna::View::UI
