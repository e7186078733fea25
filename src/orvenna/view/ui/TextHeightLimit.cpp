/*
 * Measures the text on the same object at its full font size and reports that height to the
 * layout, cut at a maximum.
 */
#include "orvenna/view/ui/TextHeightLimit.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/TextLayouter.h"

namespace Orvenna::View::UI {

// Gives -1 when the object has no Text. Otherwise a text that needs 1200 reports 900 with the
// default limit, and one that needs 300 reports 300.
float TextHeightLimit::PreferredHeight() const {
    const auto* text = GetComponent<Engine::Text>();
    if (!text) return -1;
    Engine::TextSettings settings = text->Settings();
    // The height at the largest size best fit may choose, before it shrinks.
    settings.bestFit = false;
    // Changes a local copy of the settings, so the text's own style stays as it is.
    settings.fontSize = text->style.bestFit ? text->style.maxSize : text->style.fontSize;
    const float wanted = text->GetText().empty() ? 0
                                                 : Engine::TextLayouter::Shared().PreferredHeight(
                                                       text->GetText(), settings);
    return std::min(wanted, maxHeight);
}

void TextHeightLimit::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("maxHeight", maxHeight);
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::TextHeightLimit);
