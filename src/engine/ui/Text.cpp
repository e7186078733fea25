/*
 * Lays out a label's text and turns it into coloured quads. Setters compare, store and mark the
 * graphic dirty; a later PopulateMesh asks Layout for the glyph quads, which are made from the
 * merged Settings and the window scale and kept in a per-label cache. Preferred sizes go straight
 * to the shared layouter instead. The run's language lives in one setting shared by the labels,
 * and its signal reaches a label only between OnEnable and OnDisable.
 */
#include "engine/ui/Text.h"

#include "engine/core/Signal.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/text/TextLayouter.h"

namespace Engine {
namespace {

constexpr std::string_view kOverflows[] = {"Overflow", "Truncate", "Ellipsis"};

struct RunLanguageSetting {
    std::string language = "en";
    Signal<> changed;
};

// The setting hangs off the current Runtime rather than a plain global, so language and listeners
// belong to that run.
RunLanguageSetting& Setting() {
    return Runtime::Current().Static<RunLanguageSetting>();
}

}  // namespace

void Text::SetRunLanguage(std::string language) {
    RunLanguageSetting& setting = Setting();
    if (setting.language == language) return;
    setting.language = std::move(language);
    // Emitted after the new language is stored, because a layout that follows reads it back
    // through Settings.
    setting.changed.Emit();
}

const std::string& Text::RunLanguage() {
    return Setting().language;
}

void Text::SetText(std::string value) {
    if (text == value) return;
    text = std::move(value);
    SetAllDirty();
}

void Text::SetFontSize(float size) {
    if (style.fontSize == size) return;
    style.fontSize = size;
    SetAllDirty();
}

void Text::SetAlignment(TextAnchor anchor) {
    if (style.anchor == anchor) return;
    style.anchor = anchor;
    SetAllDirty();
}

// Both are needed: the quads change, and so may the preferred sizes that a parent layout reads.
void Text::SetAllDirty() {
    SetVerticesDirty();
    SetLayoutDirty();
}

// Language, colour, width and height in `style` are overwritten here, so values put there have no
// effect. With a run language of "en", an empty `language` gives "en", while "de" stays "de". The
// box stays 0 by 0 without an owner or a LayoutRect.
TextSettings Text::Settings() const {
    TextSettings s = style;
    s.language = language.empty() ? RunLanguage() : language;
    s.color = color;
    s.width = s.height = 0;
    if (HasOwner()) {
        if (auto* rect = dynamic_cast<LayoutRect*>(&GetTransform())) {
            s.width = rect->Size().x;
            s.height = rect->Size().y;
        }
    }
    return s;
}

// Window pixels per canvas unit: a pixel scale of 2 under a root scale factor of 1.5 gives 3. The
// root canvas's factor is used even in a nested canvas, and 1 stands in when there is no canvas.
float Text::RenderScale() const {
    const Canvas* canvas = GetCanvas();
    const float canvasScale = canvas ? canvas->RootCanvas()->ScaleFactor() : 1;
    return Screen::Current().PixelScale() * canvasScale;
}

const TextLayout& Text::Layout() {
    // Made on first use, so a label whose text stays empty, which PopulateMesh skips, need not
    // hold a cache.
    if (!cache_) cache_ = std::make_unique<TextLayoutCache>(TextLayouter::Shared());
    return cache_->Get(text, Settings(), RenderScale(), expectedCharacters);
}

void Text::PopulateMesh(UiMesh& mesh) {
    if (text.empty()) return;
    const TextLayout& layout = Layout();
    // Quads are placed relative to the rectangle's minimum corner: with that corner at (-50, -10),
    // a quad starting at (5, 2) lands at (-45, -8).
    const glm::vec2 origin = Rect().Rect().Min();
    for (const TextQuad& quad : layout.quads) {
        // Layout uv have v growing down the page: the quad's top edge takes uv.yMin.
        mesh.AddQuad(origin + glm::vec2(quad.rect.xMin, quad.rect.yMin),
                     origin + glm::vec2(quad.rect.xMax, quad.rect.yMax),
                     {quad.uv.xMin, quad.uv.yMax}, {quad.uv.xMax, quad.uv.yMin}, quad.color);
        mesh.pages.push_back(quad.page);
    }
}

float Text::PreferredWidth() const {
    if (text.empty()) return 0;
    return TextLayouter::Shared().PreferredWidth(text, Settings());
}

float Text::PreferredHeight() const {
    if (text.empty()) return 0;
    return TextLayouter::Shared().PreferredHeight(text, Settings());
}

void Text::OnEnable() {
    // The callback holds a bare `this`, so the subscription must end before the label does;
    // OnDisable uses the kept id for that. Labels with their own language ignore the change.
    languageListener_ = Setting().changed.Subscribe([this] {
        if (language.empty()) SetAllDirty();
    });
    Graphic::OnEnable();
}

void Text::OnDisable() {
    Setting().changed.Unsubscribe(languageListener_);
    Graphic::OnDisable();
}

void Text::DescribeFields(FieldVisitor& fields) {
    Graphic::DescribeFields(fields);
    fields.Field("text", text);
    fields.Field("fontSize", style.fontSize);
    fields.Field("bold", style.bold);
    fields.Field("alignment", style.anchor, kTextAnchorNames);
    fields.Field("lineSpacing", style.lineSpacing);
    fields.Field("wrap", style.wrap);
    fields.Field("overflow", style.overflow, kOverflows);
    fields.Field("bestFit", style.bestFit);
    fields.Field("minSize", style.minSize);
    fields.Field("maxSize", style.maxSize);
    fields.Field("richText", style.richText);
    fields.Field("outlineWidth", style.outlineWidth);
    fields.Field("outlineColor", style.outlineColor);
    fields.Field("language", language);
    fields.Field("expectedCharacters", expectedCharacters);
}

}  // namespace Engine
