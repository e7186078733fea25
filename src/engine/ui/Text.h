#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/text/TextLayoutCache.h"
#include "engine/ui/text/TextSettings.h"

namespace Engine {

// A label: UTF-8 text laid out in the rectangle by the run's text layouter, tinted by `color`.
// Lengths are canvas units. Glyphs are rendered at the size they show in the window (the screen's
// pixel scale times the canvas's scale factor), so text stays sharp at any window size; its quads
// sample the run's glyph atlas pages (UiMesh::pages). Preferred sizes are the unwrapped width and
// the wrapped height at the current width.
class Text : public Graphic, public LayoutElementSource {
public:
    std::string text;
    // Everything that shapes the text but its box, colour and language, which come from the
    // rectangle, `color` and `language`.
    TextSettings style;
    // A BCP 47 tag; empty follows the run's language (SetRunLanguage).
    std::string language;
    // Characters the label may come to show, such as a counter's digits: their glyphs are rendered
    // with its first layout (while its scene loads, for a label that is drawn from the start), so
    // that a later change of the text to them renders nothing and allocates nothing.
    std::string expectedCharacters;
    static constexpr std::string_view kDigits = "0123456789";

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    void SetFontSize(float size);
    void SetAlignment(TextAnchor anchor);
    // After changing any other field directly.
    void SetAllDirty();

    // The language texts without their own follow; the localization layer sets it. "en" at first.
    static void SetRunLanguage(std::string language);
    static const std::string& RunLanguage();

    // What the layout is made from now.
    TextSettings Settings() const;
    // The layout shown, as of the last rebuild of the canvas.
    const TextLayout& Layout();

    void PopulateMesh(UiMesh& mesh) override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    void OnEnable() override;
    void OnDisable() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    float RenderScale() const;

    std::unique_ptr<TextLayoutCache> cache_;
    int languageListener_ = 0;
};

}  // namespace Engine
