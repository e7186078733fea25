/*
 * Sits between a label and the layouter and reuses the last layout while the text, settings and
 * scale it was made from still match. A request first gets its layout, which is kept, recoloured
 * or built anew, and then has the expected characters' glyphs rendered for the size that layout
 * came out at. Because that size is read from the stored layout, the two steps cannot be swapped.
 */
#include "engine/ui/text/TextLayoutCache.h"

#include "engine/ui/text/TextLayouter.h"

namespace Engine {

TextLayoutCache::TextLayoutCache(TextLayouter& layouter) : layouter_(layouter) {}

const TextLayout& TextLayoutCache::Get(std::string_view text, const TextSettings& settings,
                                       float scale, std::string_view expected) {
    const TextLayout& layout = Build(text, settings, scale);
    if (!expected.empty()) Prepare(expected, settings, scale);
    return layout;
}

const TextLayout& TextLayoutCache::Build(std::string_view text, const TextSettings& settings,
                                         float scale) {
    if (valid_ && scale == scale_ && text == text_) {
        if (settings == settings_) return layout_;
        // A new colour alone (a label fading) recolours the glyphs in place. Every fill then has
        // the text's colour, unless a colour tag may have given some their own.
        const Color before = settings_.color;
        // With the new colour taken over, comparing the whole settings tells whether anything else
        // differs.
        settings_.color = settings.color;
        if (settings == settings_ &&
            !(settings.richText && text.find('<') != std::string_view::npos)) {
            for (TextQuad& quad : layout_.quads) {
                if (!quad.outline) quad.color = settings.color;
            }
            return layout_;
        }
        settings_.color = before;
    }
    // Half made if the layouter throws.
    valid_ = false;
    layouter_.Layout(text, settings, scale, layout_);
    text_.assign(text);
    settings_ = settings;
    scale_ = scale;
    valid_ = true;
    ++builds_;
    return layout_;
}

void TextLayoutCache::Prepare(std::string_view expected, const TextSettings& settings,
                              float scale) {
    // The size the layout ended up with, which best fit may have chosen instead of
    // `settings.fontSize`.
    const float size = layout_.fontSize;
    if (!(size > 0)) return;
    if (prepared_.characters == expected && prepared_.language == settings.language &&
        prepared_.size == size && prepared_.scale == scale &&
        prepared_.outline == settings.outlineWidth && prepared_.bold == settings.bold) {
        return;
    }
    layouter_.PrepareGlyphs(expected, settings, size, scale);
    // Recorded after rendering, so a throw above leaves the old record and the next call tries
    // again.
    prepared_.characters.assign(expected);
    prepared_.language = settings.language;
    prepared_.size = size;
    prepared_.scale = scale;
    prepared_.outline = settings.outlineWidth;
    prepared_.bold = settings.bold;
}

}  // namespace Engine
