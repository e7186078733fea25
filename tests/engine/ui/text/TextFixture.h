#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/TextLayouter.h"

namespace Testing {

// Noto Sans CJK: ideographs and kana are one em wide, and a line is 1.448 em tall (ascender
// 1.16, descender 0.288, no gap).
inline constexpr float kLineEm = 1.448f;

// A font library opened once for the suite, and a fresh atlas and layouter for each test.
class TextFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = std::make_unique<Engine::FontLibrary>(); }
    static void TearDownTestSuite() { fonts_.reset(); }

    Engine::FontLibrary& Fonts() { return *fonts_; }

    static Engine::TextSettings Box(float width, float height, float size = 40) {
        Engine::TextSettings settings;
        settings.width = width;
        settings.height = height;
        settings.fontSize = size;
        return settings;
    }

    // The rectangle around every fill quad.
    static Engine::TextRect Bounds(const Engine::TextLayout& layout) {
        Engine::TextRect bounds{1e9f, 1e9f, -1e9f, -1e9f};
        for (const auto& quad : layout.quads) {
            if (quad.outline) continue;
            bounds.xMin = std::min(bounds.xMin, quad.rect.xMin);
            bounds.yMin = std::min(bounds.yMin, quad.rect.yMin);
            bounds.xMax = std::max(bounds.xMax, quad.rect.xMax);
            bounds.yMax = std::max(bounds.yMax, quad.rect.yMax);
        }
        return bounds;
    }

    Engine::GlyphAtlas atlas_;
    Engine::TextLayouter layouter_{*fonts_, atlas_};

private:
    static inline std::unique_ptr<Engine::FontLibrary> fonts_;
};

}  // namespace Testing
