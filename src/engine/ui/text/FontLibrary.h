#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/text/FontFace.h"

namespace Engine {

// Which regional design of the CJK font a text uses. Han characters shared by the languages are
// drawn after each region's own conventions, so the face follows the text's language.
enum class FontVariant { Japanese = 0, SimplifiedChinese, TraditionalChinese, Korean };

// The fonts of one run: Noto Sans CJK, regular and bold, each in its four regional faces, found
// through fontconfig and opened on first use. One a runtime (Shared()); faces live as long as it.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The library of the current runtime.
    static FontLibrary& Shared();

    // ja -> Japanese; zh-Hans, zh-CN, zh-SG and a bare zh -> Simplified; zh-Hant, zh-TW, zh-HK and
    // zh-MO -> Traditional; ko -> Korean. Other languages are written in Latin, Cyrillic or Greek,
    // which every face carries alike: they get the Japanese one. Tags may use '-' or '_'.
    static FontVariant VariantFor(std::string_view language);
    // The fontconfig family name, "Noto Sans CJK JP".
    static std::string_view FamilyName(FontVariant variant);

    // Throws LoadException naming the family when fontconfig does not find it.
    FontFace& Face(FontVariant variant, bool bold);
    FontFace& FaceFor(std::string_view language, bool bold) {
        return Face(VariantFor(language), bold);
    }

    // A face of another installed font that has a glyph for `character`, for what the CJK faces
    // lack (U+FFFD among them); null when no installed font has one. Asked of fontconfig once a
    // character and weight.
    FontFace* FallbackFor(char32_t character, bool bold);

    // The code points of UTF-8 `text` that the face for `language` has no glyph for, each once, in
    // order of first appearance. Controls and invisible format characters need none.
    std::u32string MissingGlyphs(std::string_view text, std::string_view language,
                                 bool bold = false);
    bool HasAllGlyphs(std::string_view text, std::string_view language, bool bold = false) {
        return MissingGlyphs(text, language, bold).empty();
    }

private:
    struct Native;
    FontFace& Open(const std::string& path, int index, const std::string& family, bool bold);

    std::unique_ptr<Native> native_;
    std::array<FontFace*, 8> faces_{};
    std::vector<std::unique_ptr<FontFace>> opened_;
    std::map<std::pair<char32_t, bool>, FontFace*> fallbacks_;
};

}  // namespace Engine
