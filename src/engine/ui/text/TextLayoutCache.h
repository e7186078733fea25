#pragma once

#include <string>
#include <string_view>

#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/TextSettings.h"

namespace Engine {

class TextLayouter;

// The layout of one label, made again only when its text, settings or scale change; a change of
// colour alone only recolours it, unless the text has colour tags.
class TextLayoutCache {
public:
    explicit TextLayoutCache(TextLayouter& layouter);

    // The reference holds until the next call that changes something.
    const TextLayout& Get(std::string_view text, const TextSettings& settings, float scale);
    void Invalidate() { valid_ = false; }
    // How many layouts were made; for tests and statistics.
    int BuildCount() const { return builds_; }

private:
    TextLayouter& layouter_;
    std::string text_;
    TextSettings settings_;
    float scale_ = 0;
    bool valid_ = false;
    int builds_ = 0;
    TextLayout layout_;
};

}  // namespace Engine
