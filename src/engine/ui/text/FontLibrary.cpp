/*
 * Turns a language and weight, or a single character, into an open font face. A language picks a
 * regional variant, fontconfig finds a file for it, and Open loads that file or returns the face
 * already made from it. Face and FallbackFor remember the answers they return, so repeated
 * requests skip fontconfig. What they hand out belongs to `opened_` and ends with the library.
 */
#include "engine/ui/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <unicode/uchar.h>

#include <fmt/format.h>
#include <algorithm>
#include <cctype>

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/text/FontFaceNative.h"
#include "engine/ui/text/Utf8.h"

namespace Engine {

struct FontLibrary::Native {
    FT_Library library = nullptr;
    FcConfig* config = nullptr;

    // Loaded on first use, so that a run without text never reads the font configuration.
    FcConfig* Configuration() {
        if (config) return config;
        config = FcInitLoadConfigAndFonts();
        if (!config) throw LoadException("fontconfig could not load its configuration.");
        return config;
    }

    ~Native() {
        if (config) FcConfigDestroy(config);
        if (library) FT_Done_FreeType(library);
    }
};

FontLibrary::FontLibrary() : native_(std::make_unique<Native>()) {
    if (FT_Init_FreeType(&native_->library) != 0) {
        throw InvalidOperationException("FreeType could not be initialised.");
    }
}

FontLibrary::~FontLibrary() {
    // The faces must close before ~Native calls FT_Done_FreeType, which would free them itself and
    // leave FT_Done_Face with a dead handle.
    opened_.clear();
}

FontLibrary& FontLibrary::Shared() {
    return Runtime::Current().Static<FontLibrary>();
}

FontVariant FontLibrary::VariantFor(std::string_view language) {
    // Case and separator stop mattering here: "zh_TW" becomes "zh-tw", passes the zh test below
    // and matches "-tw", which gives TraditionalChinese.
    std::string tag(language);
    std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) {
        return c == '_' ? '-' : static_cast<char>(std::tolower(c));
    });
    auto subtags = [&tag](std::string_view first) {
        // Matches a whole first subtag: "ja" and "ja-jp" pass, "jav" does not.
        return tag == first || tag.starts_with(std::string(first) + "-");
    };
    if (subtags("ja")) return FontVariant::Japanese;
    if (subtags("ko")) return FontVariant::Korean;
    if (subtags("zh")) {
        for (std::string_view traditional : {"-hant", "-tw", "-hk", "-mo"}) {
            if (tag.find(traditional) != std::string::npos) return FontVariant::TraditionalChinese;
        }
        return FontVariant::SimplifiedChinese;
    }
    return FontVariant::Japanese;
}

// Face compares fontconfig's answer with this name exactly, so the spelling must be the one
// fontconfig reports.
std::string_view FontLibrary::FamilyName(FontVariant variant) {
    switch (variant) {
        case FontVariant::Japanese: return "Noto Sans CJK JP";
        case FontVariant::SimplifiedChinese: return "Noto Sans CJK SC";
        case FontVariant::TraditionalChinese: return "Noto Sans CJK TC";
        case FontVariant::Korean: return "Noto Sans CJK KR";
    }
    return "Noto Sans CJK JP";
}

namespace {

// What fontconfig offers for a family and weight, and when `character` is not 0, which covers it.
struct FontMatch {
    bool found = false;
    std::string path;
    std::string family;
    int index = 0;
    int weight = 0;
};

// FcFontMatch picks the nearest installed font when nothing fits exactly, so the result is only a
// candidate: Face checks its family and weight, FallbackFor checks that it has the glyph.
FontMatch Match(FcConfig* config, const char* family, bool bold, char32_t character) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    if (character != 0) {
        FcCharSet* charset = FcCharSetCreate();
        FcCharSetAddChar(charset, static_cast<FcChar32>(character));
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
        // The pattern holds its own reference to the set, so the local one is dropped at once.
        FcCharSetDestroy(charset);
    }
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);

    FontMatch found;
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    found.found = match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                  FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
                  FcPatternGetInteger(match, FC_INDEX, 0, &found.index) == FcResultMatch &&
                  FcPatternGetInteger(match, FC_WEIGHT, 0, &found.weight) == FcResultMatch;
    if (found.found) {
        // `file` and `name` point into `match`, so they are copied before it is destroyed.
        found.path = reinterpret_cast<const char*>(file);
        found.family = reinterpret_cast<const char*>(name);
    }
    if (match) FcPatternDestroy(match);
    return found;
}

}  // namespace

FontFace& FontLibrary::Face(FontVariant variant, bool bold) {
    // Two slots a variant, regular first: SimplifiedChinese bold is 1 * 2 + 1 = 3, and Korean bold
    // takes the last slot, 7. Another variant would need a larger `faces_`.
    const int slot = static_cast<int>(variant) * 2 + (bold ? 1 : 0);
    if (faces_[slot]) return *faces_[slot];

    const std::string family(FamilyName(variant));
    const FontMatch match = Match(native_->Configuration(), family.c_str(), bold, 0);
    // A substitute family is refused, and so is a regular file offered for bold or the reverse.
    // Nothing is stored before this test, so a later call asks fontconfig again.
    if (!match.found || match.family != family || (match.weight >= FC_WEIGHT_BOLD) != bold) {
        throw LoadException(fmt::format(
            "The font '{} {}' is not installed (it comes with the package fonts-noto-cjk).", family,
            bold ? "Bold" : "Regular"));
    }
    faces_[slot] = &Open(match.path, match.index, family, bold);
    return *faces_[slot];
}

FontFace& FontLibrary::Open(const std::string& path, int index, const std::string& family,
                            bool bold) {
    // A file and index reached both as a language face and as a fallback share one FontFace, and
    // so one id and one set of atlas glyphs. The family and weight given at the first opening
    // stay.
    for (const auto& face : opened_) {
        const FontFace::Native& native = face->GetNative();
        if (native.path == path && native.index == index) return *face;
    }
    // If a step below throws, ~Native frees the handles set so far.
    auto native = std::make_unique<FontFace::Native>();
    native->library = native_->library;
    native->path = path;
    native->index = index;
    // One mapping of the file for both libraries: each mapping of its own would hold its own
    // pages of the tables both read (some 2 MiB of a CJK collection each).
    native->blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!native->blob) {
        throw LoadException(fmt::format("{}: the face '{}' could not be read.", path, family));
    }
    unsigned length = 0;
    const char* bytes = hb_blob_get_data(native->blob, &length);
    if (FT_New_Memory_Face(native_->library, reinterpret_cast<const FT_Byte*>(bytes),
                           static_cast<FT_Long>(length), index, &native->face) != 0) {
        throw LoadException(fmt::format("{}: the face '{}' could not be opened.", path, family));
    }
    native->hbFace = hb_face_create(native->blob, static_cast<unsigned>(index));
    native->unitsPerEm = static_cast<int>(hb_face_get_upem(native->hbFace));
    native->font = hb_font_create(native->hbFace);
    hb_font_set_scale(native->font, native->unitsPerEm, native->unitsPerEm);
    // The id is the count before insertion, so the first face gets 0. A growing vector moves the
    // pointers but not the faces, which keeps references handed out earlier valid.
    opened_.push_back(std::make_unique<FontFace>(std::move(native), family, bold,
                                                 static_cast<int>(opened_.size())));
    return *opened_.back();
}

FontFace* FontLibrary::FallbackFor(char32_t character, bool bold) {
    const auto key = std::make_pair(character, bold);
    auto it = fallbacks_.find(key);
    if (it != fallbacks_.end()) return it->second;

    FontFace* face = nullptr;
    const FontMatch match = Match(native_->Configuration(), "sans-serif", bold, character);
    if (match.found) {
        FontFace& candidate = Open(match.path, match.index, match.family, bold);
        // The nearest font may still lack the character; then `face` stays null, though the opened
        // font is kept for later requests.
        if (candidate.GlyphFor(character) != 0) face = &candidate;
    }
    // Null is stored too, so a character that no font covers costs one search.
    fallbacks_.emplace(key, face);
    return face;
}

std::u32string FontLibrary::MissingGlyphs(std::string_view text, std::string_view language,
                                          bool bold) {
    // Only the language's own face is asked, so a character that FallbackFor could supply is still
    // reported.
    const FontFace& face = FaceFor(language, bold);
    std::u32string missing;
    for (char32_t c : DecodeUtf8(text)) {
        const auto category = u_charType(static_cast<UChar32>(c));
        if (category == U_CONTROL_CHAR || category == U_FORMAT_CHAR) continue;
        if (face.GlyphFor(c) == 0 && missing.find(c) == std::u32string::npos) missing.push_back(c);
    }
    return missing;
}

}  // namespace Engine
