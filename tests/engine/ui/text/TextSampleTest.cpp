// Renders a paragraph in each shipped language into text-samples.png beside the test program, for
// a person to look at, and checks what a machine can: every character has a glyph, and every
// glyph lands inside its panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/ui/text/TextFixture.h"

using namespace Engine;

namespace {

// The text is UTF-8 with rich-text tags. The language code goes to the glyph check, the layout
// settings and the choice of font family, so a new entry needs a code that all three know.
struct Sample {
    const char* language;
    const char* text;
};

// Entry order is panel order from top to bottom, and the picture's height follows from the number
// of entries. Each text has one bold and one coloured run, so both kinds of styling can be seen in
// each panel.
const Sample kSamples[] = {
    {"en",
     "<b>Rovlet</b>: race down the lanes, dodge the barriers and leap for the goal. Tap "
     "<color=#FFC83C>Start</color> to begin, and collect every coin on the way!"},
    {"ja",
     "<b>ロブレット</b>：レーンを駆け抜け、障害物をかわして、ゴールへ大ジャンプ！"
     "「<color=#FFC83C>スタート</color>」をタップして、道中のコインを全部集めよう。"},
    {"zh-Hans",
     "<b>罗布雷特</b>：沿着赛道飞驰，躲开障碍物，向终点奋力一跃！点击“<color=#FFC83C>开始"
     "</color>”出发，把沿途的金币全部收入囊中。"},
    {"zh-Hant",
     "<b>羅布雷特</b>：沿著賽道飛馳，躲開障礙物，向終點奮力一躍！點擊「<color=#FFC83C>開始"
     "</color>」出發，把沿途的金幣全部收入囊中。"},
    {"ko",
     "<b>로블렛</b>: 레인을 질주하며 장애물을 피하고 결승점으로 점프하세요! "
     "<color=#FFC83C>시작</color>을 눌러 출발하고 길 위의 코인을 모두 모으세요."},
};

// A screen of 1080 pixels across shown in a window of 540, as the default window is.
constexpr float kScale = 0.5f;
// These are layout units, and kScale turns them into pixels: a panel is 500 by 150 pixels with a
// margin of 20. Neighbouring panels share one margin.
constexpr float kPanelWidth = 1000, kPanelHeight = 300, kMargin = 40;

class TextSampleTest : public Testing::TextFixture {};

TEST_F(TextSampleTest, ParagraphsInEveryLanguageRenderCleanly) {
    // With five samples the picture is 540 pixels wide, a panel with its margin takes 170 rows,
    // and the height is 5 * 170 + 20 = 870, the last 20 being the bottom margin.
    const int imageWidth = static_cast<int>((kPanelWidth + 2 * kMargin) * kScale);
    const int panelRows = static_cast<int>((kPanelHeight + kMargin) * kScale);
    const int imageHeight =
        panelRows * static_cast<int>(std::size(kSamples)) + static_cast<int>(kMargin * kScale);
    std::vector<float> image(static_cast<std::size_t>(imageWidth) * imageHeight * 3);
    for (std::size_t i = 0; i < image.size(); i += 3) {
        image[i] = 0.24f, image[i + 1] = 0.52f, image[i + 2] = 0.80f;
    }

    for (std::size_t s = 0; s < std::size(kSamples); ++s) {
        const Sample& sample = kSamples[s];
        EXPECT_TRUE(Fonts().HasAllGlyphs(sample.text, sample.language, false)) << sample.language;
        EXPECT_TRUE(Fonts().HasAllGlyphs(sample.text, sample.language, true)) << sample.language;

        TextSettings settings = Box(kPanelWidth, kPanelHeight, 50);
        settings.language = sample.language;
        settings.anchor = TextAnchor::MiddleLeft;
        settings.outlineWidth = 3;
        settings.outlineColor = {0.02f, 0.03f, 0.08f, 1};
        settings.overflow = TextOverflow::Ellipsis;
        const TextLayout layout = layouter_.Layout(sample.text, settings, kScale);
        // Ellipsis overflow would shorten a text that does not fit, so this shows that the whole
        // paragraph was laid out. The line count below shows that it also wrapped.
        EXPECT_FALSE(layout.truncated) << sample.language;
        EXPECT_GE(layout.lineCount, 2) << sample.language;
        for (const TextQuad& quad : layout.quads) {
            // A glyph from another family would still satisfy the glyph check above, so the face
            // of each quad is compared with the family meant for the language.
            EXPECT_EQ(quad.face->Family(),
                      FontLibrary::FamilyName(FontLibrary::VariantFor(sample.language)))
                << sample.language << ": drawn from a fallback face";
            // An outline quad may pass the panel's edge by the outline width plus one unit for
            // rounding, here 4, and a plain glyph by 1.
            const float reach = quad.outline ? settings.outlineWidth + 1 : 1;
            EXPECT_GE(quad.rect.xMin, -reach) << sample.language;
            EXPECT_LE(quad.rect.xMax, kPanelWidth + reach) << sample.language;
            EXPECT_GE(quad.rect.yMin, -reach) << sample.language;
            EXPECT_LE(quad.rect.yMax, kPanelHeight + reach) << sample.language;
        }

        // Composite the quads over the background, texel for pixel.
        const float originX = kMargin * kScale;
        const float panelTop =
            static_cast<float>(panelRows * static_cast<int>(s)) + kMargin * kScale;
        for (const TextQuad& quad : layout.quads) {
            const GlyphAtlasPage& page = atlas_.Pages()[static_cast<std::size_t>(quad.page)];
            const int width = static_cast<int>(std::lround(quad.rect.Width() * kScale));
            const int height = static_cast<int>(std::lround(quad.rect.Height() * kScale));
            const int left = static_cast<int>(std::lround(originX + quad.rect.xMin * kScale));
            // Layout y grows upwards and image rows grow downwards, so the top edge comes from
            // yMax: a quad with yMax 300 starts exactly at panelTop.
            const int top =
                static_cast<int>(std::lround(panelTop + (kPanelHeight - quad.rect.yMax) * kScale));
            const int u = static_cast<int>(std::lround(quad.uv.xMin * page.width));
            const int v = static_cast<int>(std::lround(quad.uv.yMin * atlas_.PageSize()));
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int px = left + x, py = top + y;
                    // The bounds checks above do not stop the test when they fail, so a stray quad
                    // still gets here. Skipping its outside pixels keeps the write within the
                    // image.
                    if (px < 0 || py < 0 || px >= imageWidth || py >= imageHeight) continue;
                    // Coverage is the last byte of a texel, which works for pages of one byte per
                    // pixel as well as for those with several channels. The quad's alpha then
                    // scales it.
                    const float coverage =
                        page.pixels[static_cast<std::size_t>((v + y) * page.width + u + x) *
                                        page.BytesPerPixel() +
                                    page.BytesPerPixel() - 1] /
                        255.0f * quad.color.a;
                    float* target = &image[(static_cast<std::size_t>(py) * imageWidth + px) * 3];
                    const float color[3] = {quad.color.r, quad.color.g, quad.color.b};
                    for (int c = 0; c < 3; ++c) {
                        // Coverage 0 keeps what is there and 1 replaces it. Quads blend in list
                        // order, so later ones cover earlier ones.
                        target[c] += (color[c] - target[c]) * coverage;
                    }
                }
            }
        }
    }

    std::vector<std::uint8_t> bytes(image.size());
    std::transform(image.begin(), image.end(), bytes.begin(), [](float value) {
        // Clamping comes before the cast because a value slightly outside 0 to 1 would otherwise
        // wrap around in a byte. The background's 0.52 becomes 133.
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    });
    // The link is resolved to the running program, so the output folder does not depend on the
    // working directory.
    const auto path =
        std::filesystem::canonical("/proc/self/exe").parent_path() / "text-samples.png";
    ASSERT_NE(
        stbi_write_png(path.c_str(), imageWidth, imageHeight, 3, bytes.data(), imageWidth * 3), 0);
    std::printf("Wrote %s\n", path.c_str());
}

}  // namespace
