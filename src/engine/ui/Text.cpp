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

RunLanguageSetting& Setting() {
    return Runtime::Current().Static<RunLanguageSetting>();
}

}  // namespace

void Text::SetRunLanguage(std::string language) {
    RunLanguageSetting& setting = Setting();
    if (setting.language == language) return;
    setting.language = std::move(language);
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
    if (fontSize == size) return;
    fontSize = size;
    SetAllDirty();
}

void Text::SetAlignment(TextAnchor anchor) {
    if (alignment == anchor) return;
    alignment = anchor;
    SetAllDirty();
}

void Text::SetAllDirty() {
    SetVerticesDirty();
    SetLayoutDirty();
}

TextSettings Text::Settings() const {
    TextSettings s;
    s.language = language.empty() ? RunLanguage() : language;
    s.fontSize = fontSize;
    s.bold = bold;
    s.color = color;
    s.anchor = alignment;
    s.lineSpacing = lineSpacing;
    s.wrap = wrap;
    s.overflow = overflow;
    s.bestFit = bestFit;
    s.minSize = minSize;
    s.maxSize = maxSize;
    s.richText = richText;
    s.outlineWidth = outlineWidth;
    s.outlineColor = outlineColor;
    if (HasOwner()) {
        if (auto* rect = dynamic_cast<LayoutRect*>(&GetTransform())) {
            s.width = rect->Size().x;
            s.height = rect->Size().y;
        }
    }
    return s;
}

float Text::RenderScale() const {
    const Canvas* canvas = GetCanvas();
    const float canvasScale = canvas ? canvas->RootCanvas()->ScaleFactor() : 1;
    return Screen::Current().PixelScale() * canvasScale;
}

const TextLayout& Text::Layout() {
    if (!cache_) cache_ = std::make_unique<TextLayoutCache>(TextLayouter::Shared());
    return cache_->Get(text, Settings(), RenderScale());
}

void Text::PopulateMesh(UiMesh& mesh) {
    if (text.empty()) return;
    const TextLayout& layout = Layout();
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
    fields.Field("fontSize", fontSize);
    fields.Field("bold", bold);
    fields.Field("alignment", alignment, kTextAnchorNames);
    fields.Field("lineSpacing", lineSpacing);
    fields.Field("wrap", wrap);
    fields.Field("overflow", overflow, kOverflows);
    fields.Field("bestFit", bestFit);
    fields.Field("minSize", minSize);
    fields.Field("maxSize", maxSize);
    fields.Field("richText", richText);
    fields.Field("outlineWidth", outlineWidth);
    fields.Field("outlineColor", outlineColor);
    fields.Field("language", language);
}

}  // namespace Engine
