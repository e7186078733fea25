#include "engine/ui/text/TextLayoutCache.h"

#include "engine/ui/text/TextLayouter.h"

namespace Engine {

TextLayoutCache::TextLayoutCache(TextLayouter& layouter) : layouter_(layouter) {}

const TextLayout& TextLayoutCache::Get(std::string_view text, const TextSettings& settings,
                                       float scale) {
    if (valid_ && scale == scale_ && text == text_ && settings == settings_) return layout_;
    layout_ = layouter_.Layout(text, settings, scale);
    text_.assign(text);
    settings_ = settings;
    scale_ = scale;
    valid_ = true;
    ++builds_;
    return layout_;
}

}  // namespace Engine
