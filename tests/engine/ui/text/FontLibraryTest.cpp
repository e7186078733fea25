/*
 * Checks how a language and weight choose a font face, which characters a face lacks, and which
 * fallback face draws them. The fixture's tests share one FontLibrary opened for the suite. The
 * error test makes its own, because it has to be created while the environment points at an empty
 * font configuration. The last test creates and destroys runtimes to show that the shared library,
 * atlas and layouter live and end with them.
 */
#include "engine/ui/text/FontLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/TextFixture.h"
#include "engine/ui/text/TextLayouter.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

class FontLibraryTest : public Testing::TextFixture {};

TEST_F(FontLibraryTest, TheLanguagePicksTheRegionalFace) {
    // Tags match without regard to case and with either "-" or "_" between parts. Plain "zh"
    // counts as Simplified, while Hant, TW or HK makes it Traditional. Languages with no face of
    // their own, and the empty tag, get the Japanese one.
    const std::pair<const char*, FontVariant> cases[] = {
        {"ja", FontVariant::Japanese},
        {"ja-JP", FontVariant::Japanese},
        {"zh-Hans", FontVariant::SimplifiedChinese},
        {"zh-CN", FontVariant::SimplifiedChinese},
        {"zh", FontVariant::SimplifiedChinese},
        {"zh-Hant", FontVariant::TraditionalChinese},
        {"zh_TW", FontVariant::TraditionalChinese},
        {"zh-Hant-HK", FontVariant::TraditionalChinese},
        {"ZH-hk", FontVariant::TraditionalChinese},
        {"ko", FontVariant::Korean},
        {"ko-KR", FontVariant::Korean},
        {"en", FontVariant::Japanese},
        {"fr-CA", FontVariant::Japanese},
        {"kok", FontVariant::Japanese},  // Konkani is not Korean
        {"", FontVariant::Japanese},
    };
    for (const auto& [language, variant] : cases) {
        EXPECT_EQ(FontLibrary::VariantFor(language), variant) << language;
        const FontFace& face = Fonts().FaceFor(language, false);
        EXPECT_EQ(face.Family(), FontLibrary::FamilyName(variant)) << language;
        EXPECT_FALSE(face.IsBold());
    }
    // The regional designs differ: the same character maps to a glyph of its own per face.
    const char32_t shared = U'\u9AA8';  // 骨
    // Three comparisons are needed to show that the three faces differ pairwise; two would leave
    // Japanese and Traditional Chinese free to share a glyph.
    EXPECT_NE(Fonts().FaceFor("ja", false).GlyphFor(shared),
              Fonts().FaceFor("zh-Hans", false).GlyphFor(shared));
    EXPECT_NE(Fonts().FaceFor("zh-Hans", false).GlyphFor(shared),
              Fonts().FaceFor("zh-Hant", false).GlyphFor(shared));
    EXPECT_NE(Fonts().FaceFor("zh-Hant", false).GlyphFor(shared),
              Fonts().FaceFor("ja", false).GlyphFor(shared));
    EXPECT_TRUE(Fonts().FaceFor("ko", true).IsBold());
    // Compares addresses: regular and bold are separate face objects.
    EXPECT_NE(&Fonts().FaceFor("ko", true), &Fonts().FaceFor("ko", false));
}

TEST_F(FontLibraryTest, MissingGlyphsListsWhatTheChosenFaceCannotDraw) {
    struct Case {
        const char* text;
        const char* language;
        std::u32string missing;
    };
    // Missing characters are listed once each, in order of first appearance: the flag occurs twice
    // in its text but once in the result. An invalid byte is decoded to U+FFFD, which the Japanese
    // face lacks, so that is what gets listed.
    const Case cases[] = {
        {"Tap Start! Ünïcödé «ok» €5", "en", U""},
        {"スタートをタップ、ゴールへ。", "ja", U""},
        {"点击开始，马上出发！", "zh-Hans", U""},
        {"點擊開始，馬上出發！", "zh-Hant", U""},
        {"시작을 눌러 출발하세요!", "ko", U""},
        {"tab\tand\nnewline\u200B", "en", U""},  // controls and format characters need none
        {"x\U0001F3C1y\u0E01\U0001F3C1", "en", U"\U0001F3C1\u0E01"},
        {"\xC0", "ja", U"\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fonts().MissingGlyphs(c.text, c.language), c.missing) << c.text;
        EXPECT_EQ(Fonts().HasAllGlyphs(c.text, c.language, true), c.missing.empty()) << c.text;
    }
}

TEST_F(FontLibraryTest, FallbackFacesCoverWhatTheCjkFacesLack) {
    // U+FFFD is the character the previous test shows to be missing from the Japanese face.
    FontFace* replacement = Fonts().FallbackFor(U'\uFFFD', false);
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement->GlyphFor(U'\uFFFD'), 0u);
    // A second request returns the same face object, so callers can compare faces by pointer.
    EXPECT_EQ(Fonts().FallbackFor(U'\uFFFD', false), replacement) << "asked once";
    // Null is the answer when no face has the character; it is not an error.
    EXPECT_EQ(Fonts().FallbackFor(U'\U0010FFFD', false), nullptr) << "a private character";
}

TEST(FontLibraryErrorTest, AMissingFontIsALoadErrorNamingItAndItsPackage) {
    // A font configuration that knows no fonts at all.
    const auto file = std::filesystem::temp_directory_path() /
                      fmt::format("no-fonts-{}.conf", static_cast<long>(::getpid()));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // library reads it.
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const char* previous = std::getenv("FONTCONFIG_FILE");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string saved = previous ? previous : "";
    ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
    // Created after the variable is set, so that it finds no fonts.
    FontLibrary fonts;
    try {
        fonts.FaceFor("ko", true);
        // Records the failure without leaving the test, so the environment is still restored
        // below.
        ADD_FAILURE() << "no error";
    } catch (const LoadException& error) {
        EXPECT_THAT(error.Message(), ::testing::HasSubstr("Noto Sans CJK KR Bold"));
        EXPECT_THAT(error.Message(), ::testing::HasSubstr("fonts-noto-cjk"));
    }
    // Unlike FaceFor, a failed fallback search gives null instead of throwing.
    EXPECT_EQ(fonts.FallbackFor(U'\uFFFD', false), nullptr);
    // A variable that was unset must be unset again: leaving it empty is a different state for
    // later tests in this process.
    if (previous) {
        ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    } else {
        ::unsetenv("FONTCONFIG_FILE");
    }
    std::filesystem::remove(file);
}

TEST(SharedTextTest, EachRuntimeHasItsOwnLibraryAtlasAndLayouter) {
    const FontLibrary* first = nullptr;
    {
        // The inner scope ends this runtime before the checks below.
        Testing::TestRuntime rig;
        first = &FontLibrary::Shared();
        EXPECT_EQ(&TextLayouter::Shared().Fonts(), first);
        EXPECT_EQ(&TextLayouter::Shared().Atlas(), &GlyphAtlas::Shared());
        EXPECT_EQ(TextLayouter::Shared().Layout("Go", {}).quads.size(), 2u);
        // "G" and "o" are two different glyphs, so two entries.
        EXPECT_EQ(GlyphAtlas::Shared().GlyphCount(), 2);
    }
    // With no runtime alive there is nothing to share, so the call throws.
    EXPECT_THROW(FontLibrary::Shared(), InvalidOperationException);
    Testing::TestRuntime rig;
    // The two glyphs drawn under the first runtime are not carried over.
    EXPECT_EQ(GlyphAtlas::Shared().GlyphCount(), 0);
}

}  // namespace
