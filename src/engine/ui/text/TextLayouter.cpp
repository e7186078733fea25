/*
 * Turns text into glyph quads in three stages: shaping into glyphs and segments measured in ems,
 * breaking those into lines at a given size, and placing the lines in the box with glyph images
 * from the atlas. The shaped result does not depend on the size, so best fit shapes once and
 * breaks lines again for each size it tries. The stages share the working lists in `Impl`, and a
 * new shaping overwrites the last, so calls on one layouter must not overlap. Letting the lists go
 * comes last, since it can empty them.
 */
#include "engine/ui/text/TextLayouter.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/text/FontFaceNative.h"
#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/Utf8.h"

namespace Engine {

namespace {

// Widths within this many pixels of the limit still fit, so that a text laid out in its own
// preferred width keeps its lines.
constexpr float kFitTolerance = 0.01f;
constexpr char32_t kEllipsis = U'\u2026';

// A shaped glyph; lengths in ems. `cluster` indexes the styled text.
struct Glyph {
    // An index into the glyphs of `face`, not a character code; 0 means the face lacks the
    // character.
    std::uint32_t id = 0;
    const FontFace* face = nullptr;
    std::uint32_t cluster = 0;
    // At a font size of 20, an advance of 0.6 moves the pen 12 pixels.
    float advance = 0;
    float dx = 0;
    float dy = 0;
    // Whitespace and controls: they take no part in a line's width at its end, and draw nothing.
    bool space = false;
};

// The glyphs between two break opportunities. `hard` when a newline ends it.
struct Segment {
    int g0 = 0;
    int g1 = 0;
    // Includes the trailing spaces; `trailing` is their share, so `width - trailing` is what must
    // fit in the box.
    float width = 0;
    float trailing = 0;
    bool hard = false;
};

struct Shaped {
    StyledText styled;
    std::vector<Glyph> glyphs;
    std::vector<Segment> segments;
    // Set when the text ends in a newline, which calls for one more, empty line that no glyph
    // stands for.
    bool endsWithHardBreak = false;
};

// A line as glyphs [g0, g1), its width in ems without its trailing spaces, and the ellipsis that
// closes it, if any.
struct Line {
    int g0 = 0;
    int g1 = 0;
    float width = 0;
    // Kept in the line because it is not among the shaped glyphs; its `cluster` borrows the style
    // of a character in the text.
    Glyph ellipsis;
    bool hasEllipsis = false;
};

constexpr char32_t kNoBreakSpace = 0x00A0;

// A no-break space counts as white space here too, so code that treats it apart has to compare
// with `kNoBreakSpace`.
bool IsSpace(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    return u_isUWhiteSpace(cp) || u_charType(cp) == U_CONTROL_CHAR;
}

bool IsControl(char32_t c) {
    return u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR;
}

UScriptCode ScriptOf(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    // Combining marks are Inherited. Folding them into Common lets them take the script of the
    // letter before them, so that a mark does not end its letter's run.
    if (U_FAILURE(status) || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN) {
        return USCRIPT_COMMON;
    }
    return script;
}

// Scripts per character into `scripts`, with Common (spaces, digits, punctuation) taking the
// script before it, or after it at the start.
void ResolveScripts(const std::u32string& text, std::vector<UScriptCode>& scripts) {
    scripts.assign(text.size(), USCRIPT_COMMON);
    UScriptCode last = USCRIPT_COMMON;
    // Forward pass: each Common character takes the last real script seen. In "1. Да!" the "!"
    // becomes Cyrillic here, while the leading "1. " is still Common.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const UScriptCode own = ScriptOf(text[i]);
        if (own != USCRIPT_COMMON) last = own;
        scripts[i] = last;
    }
    // Backward pass for what is left at the start: "1. " now takes Cyrillic from the letter after
    // it. A text with no script of its own, such as "3:15", ends up Latin.
    UScriptCode next = USCRIPT_LATIN;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (scripts[i] == USCRIPT_COMMON) {
            scripts[i] = next;
        } else {
            next = scripts[i];
        }
    }
}

// `width` must be the sum of all advances in [g0, g1), trailing spaces included, as their advances
// are subtracted from it.
float TrimmedWidth(const std::vector<Glyph>& glyphs, int g0, int g1, float width) {
    for (int g = g1 - 1; g >= g0 && glyphs[static_cast<std::size_t>(g)].space; --g) {
        width -= glyphs[static_cast<std::size_t>(g)].advance;
    }
    return width;
}

// The end of the cluster that starts at glyph `g`, at most `limit`; adds its width to `width`.
int ClusterEnd(const std::vector<Glyph>& glyphs, int g, int limit, float& width) {
    // Glyphs of one cluster, such as a letter and its separate accent, share a cluster number and
    // must stay together. For `g` below `limit` the result is past `g`, so loops that step by it
    // come to an end.
    int end = g;
    while (end < limit && glyphs[static_cast<std::size_t>(end)].cluster ==
                              glyphs[static_cast<std::size_t>(g)].cluster) {
        width += glyphs[static_cast<std::size_t>(end++)].advance;
    }
    return end;
}

// The line step counts between lines and not after the last. With 3 lines, size 10, step 12,
// ascender 0.8 and descender -0.2 the height is 2 * 12 + 1.0 * 10 = 34.
float BlockHeight(int lines, float size, float lineStep, const FontFace& face) {
    if (lines == 0) return 0;
    return static_cast<float>(lines - 1) * lineStep + (face.Ascender() - face.Descender()) * size;
}

// A text of up to this many code points leaves its room in the working lists for the next
// layout; a longer one's is let go after it, so that one long text does not hold it for good.
constexpr std::size_t kKeptLength = 1024;

// Clearing a vector keeps its capacity; swapping with a fresh one hands the memory to the
// temporary, which frees it.
template <class T>
void LetGo(T& list) {
    T().swap(list);
}

}  // namespace

// Keeps the HarfBuzz and ICU types out of the header, and holds the state that the layouter's
// calls share.
struct TextLayouter::Impl {
    hb_buffer_t* buffer = hb_buffer_create();
    // One line breaker per language tag, made on first use and kept, since each layout needs one.
    std::map<std::string, std::unique_ptr<icu::BreakIterator>, std::less<>> breakers;
    // The working lists of a layout, kept from one to the next (cleared, not made anew), so that
    // laying a text out allocates nothing once texts as long have been laid out.
    std::u32string decoded;
    std::vector<Color> openColors;
    std::vector<UScriptCode> scripts;
    std::vector<const FontFace*> faces;
    icu::UnicodeString utf16;
    // The code point index for each UTF-16 unit, because ICU reports positions in units and
    // everything else here counts code points.
    std::vector<std::uint32_t> toCodePoint;
    // This list and `hard` have one entry more than the text has characters: entry i speaks of the
    // place before character i, and the last one of the text's end.
    std::vector<char> canBreak;
    std::vector<char> hard;
    Shaped shaped;
    std::vector<Line> lines;

    ~Impl() { hb_buffer_destroy(buffer); }

    icu::BreakIterator& BreakerFor(const std::string& language) {
        auto it = breakers.find(language);
        if (it != breakers.end()) return *it->second;
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale locale = icu::Locale::forLanguageTag(language, status);
        // A language tag that ICU cannot parse gets the root locale's rules instead of failing the
        // layout.
        if (U_FAILURE(status)) locale = icu::Locale::getRoot();
        // ICU functions do nothing when handed a status that already holds a failure, so it is
        // reset before the next call.
        status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> breaker(
            icu::BreakIterator::createLineInstance(locale, status));
        if (U_FAILURE(status) || !breaker) {
            throw InvalidOperationException(fmt::format("ICU has no line breaker for '{}': {}.",
                                                        language, u_errorName(status)));
        }
        return *breakers.emplace(language, std::move(breaker)).first->second;
    }

    // Into `shaped`, which holds until the next call.
    const Shaped& Shape(FontLibrary& fonts, std::string_view utf8, const TextSettings& settings);
    // Into `out`.
    void BreakLines(const Shaped& shaped, float size, const TextSettings& settings, bool wrap,
                    bool& split, std::vector<Line>& out) const;
    // Lets go of the lists' room after a text longer than kKeptLength.
    void TrimAfterLongText();
};

void TextLayouter::Impl::TrimAfterLongText() {
    // `shaped` and `lines` are emptied below, so callers must have read all they need from them.
    if (shaped.styled.text.size() <= kKeptLength) return;
    LetGo(decoded);
    LetGo(openColors);
    LetGo(scripts);
    LetGo(faces);
    icu::UnicodeString().swap(utf16);
    LetGo(toCodePoint);
    LetGo(canBreak);
    LetGo(hard);
    LetGo(shaped.styled.text);
    LetGo(shaped.styled.styles);
    LetGo(shaped.glyphs);
    LetGo(shaped.segments);
    LetGo(lines);
}

// Decodes and reads tags, picks a face for each character, shapes the runs, then asks ICU for
// break opportunities and groups the glyphs into segments between them. The result refers to
// `shaped` itself, so the next call overwrites it.
const Shaped& TextLayouter::Impl::Shape(FontLibrary& fonts, std::string_view utf8,
                                        const TextSettings& settings) {
    DecodeUtf8(utf8, decoded);
    ParseRichText(decoded, settings.richText, CharStyle{settings.color, settings.bold},
                  shaped.styled, openColors);
    shaped.glyphs.clear();
    shaped.segments.clear();
    shaped.endsWithHardBreak = false;
    const std::u32string& text = shaped.styled.text;
    const std::size_t length = text.size();
    // No glyphs and no segments: line breaking then gives zero lines, and the text has a height of
    // 0.
    if (length == 0) return shaped;

    // Runs of one script and one weight, shaped with the context around them.
    ResolveScripts(text, scripts);
    const hb_language_t language = hb_language_from_string(settings.language.c_str(), -1);
    const FontVariant variant = FontLibrary::VariantFor(settings.language);
    // The face of each character: the language's own, or another font for what it lacks.
    faces.resize(length);
    for (std::size_t i = 0; i < length; ++i) {
        const bool bold = shaped.styled.styles[i].bold;
        const FontFace* face = &fonts.Face(variant, bold);
        // Spaces and controls draw nothing, so they keep the language's face even when it lacks
        // them. A character that no fallback covers keeps that face as well.
        if (!IsSpace(text[i]) && face->GlyphFor(text[i]) == 0) {
            if (const FontFace* fallback = fonts.FallbackFor(text[i], bold)) face = fallback;
        }
        faces[i] = face;
    }
    for (std::size_t start = 0; start < length;) {
        std::size_t end = start + 1;
        // Weight is part of the face, so a bold tag ends a run, while a change of colour alone
        // does not. "ab漢字" gives the runs [0, 2) and [2, 4), as the script changes at index 2.
        while (end < length && scripts[end] == scripts[start] && faces[end] == faces[start]) {
            ++end;
        }
        const FontFace& face = *faces[start];
        const FontFace::Native& native = face.GetNative();
        hb_buffer_clear_contents(buffer);
        // The whole text goes in with the run marked by offset and length. HarfBuzz can then see
        // the characters around the run, and its cluster values are indices into the whole text,
        // as the lookup in `text` below needs.
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                            static_cast<int>(length), static_cast<unsigned>(start),
                            static_cast<int>(end - start));
        // Left to right for every run, so clusters rise with the glyph order. Building segments
        // and measuring clusters rely on that.
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer,
                             hb_script_from_string(uscript_getShortName(scripts[start]), -1));
        hb_buffer_set_language(buffer, language);
        hb_shape(native.font, buffer, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        // Font units to ems: with 1000 units per em, an advance of 550 becomes 0.55.
        const float unit = 1.0f / static_cast<float>(native.unitsPerEm);
        for (unsigned i = 0; i < count; ++i) {
            Glyph glyph;
            // After shaping, HarfBuzz's `codepoint` field holds the glyph index.
            glyph.id = infos[i].codepoint;
            glyph.face = &face;
            glyph.cluster = infos[i].cluster;
            const char32_t character = text[glyph.cluster];
            glyph.space = IsSpace(character);
            // Controls keep an advance of 0, so a newline or tab adds no width whatever glyph the
            // font has for it.
            if (!IsControl(character)) {
                glyph.advance = static_cast<float>(positions[i].x_advance) * unit;
                glyph.dx = static_cast<float>(positions[i].x_offset) * unit;
                glyph.dy = static_cast<float>(positions[i].y_offset) * unit;
            }
            shaped.glyphs.push_back(glyph);
        }
        start = end;
    }

    // Break opportunities, by code point index: before character i, and whether it is forced.
    utf16.remove();
    for (const char32_t c : text) utf16.append(static_cast<UChar32>(c));
    // One entry more than there are units, for the break that ICU reports at the end of the text.
    toCodePoint.assign(static_cast<std::size_t>(utf16.length()) + 1, 0);
    for (std::size_t i = 0, unit = 0; i < length; ++i) {
        toCodePoint[unit++] = static_cast<std::uint32_t>(i);
        // Characters above U+FFFF take two UTF-16 units, and both map back to the same character.
        // "a😀b" has 4 units and gives 0, 1, 1, 2, and then 3 for the end.
        if (text[i] > 0xFFFF) toCodePoint[unit++] = static_cast<std::uint32_t>(i);
    }
    toCodePoint.back() = static_cast<std::uint32_t>(length);
    canBreak.assign(length + 1, 0);
    hard.assign(length + 1, 0);
    icu::BreakIterator& breaker = BreakerFor(settings.language);
    breaker.setText(utf16);
    breaker.first();
    // Starts after position 0, as the start of the text is no place to break.
    for (int32_t at = breaker.next(); at != icu::BreakIterator::DONE; at = breaker.next()) {
        const std::uint32_t index = toCodePoint[static_cast<std::size_t>(at)];
        canBreak[index] = 1;
        // The rule status belongs to the break just reached, so it has to be read before the
        // iterator moves on.
        hard[index] = breaker.getRuleStatus() >= UBRK_LINE_HARD ? 1 : 0;
    }
    // Korean is written with spaces between words, and wraps there, not between syllables.
    // East Asian texts often arrive with every space made a no-break space (which keeps Latin
    // phrases whole between ideographs); in Korean that space is still the word space, so a line
    // may start after it. Without that, a Korean sentence has no break at all and shrinks to one
    // line.
    if (FontLibrary::VariantFor(settings.language) == FontVariant::Korean) {
        for (std::size_t i = 1; i < length; ++i) {
            // Newlines still end the line in Korean; only optional breaks are changed below.
            if (hard[i]) continue;
            // Scripts were resolved so that punctuation and digits may count as Hangul. Asking for
            // the characters' own scripts limits this to pairs of real Hangul, and ICU's decision
            // stands next to punctuation.
            if (scripts[i - 1] == USCRIPT_HANGUL && scripts[i] == USCRIPT_HANGUL &&
                ScriptOf(text[i - 1]) == USCRIPT_HANGUL && ScriptOf(text[i]) == USCRIPT_HANGUL) {
                canBreak[i] = 0;
            } else if (text[i - 1] == kNoBreakSpace && scripts[i - 1] == USCRIPT_HANGUL &&
                       !IsSpace(text[i])) {
                canBreak[i] = 1;
            }
        }
    }
    shaped.endsWithHardBreak = hard[length] != 0;

    Segment segment;
    // `nextCluster` is the character index at which the segment ends, where `hard` tells whether a
    // newline forced the break.
    const auto close = [&](int g1, std::uint32_t nextCluster) {
        segment.g1 = g1;
        segment.trailing =
            segment.width - TrimmedWidth(shaped.glyphs, segment.g0, segment.g1, segment.width);
        segment.hard = hard[nextCluster] != 0;
        shaped.segments.push_back(segment);
        segment = Segment{g1, g1, 0, 0, false};
    };
    const int glyphCount = static_cast<int>(shaped.glyphs.size());
    for (int g = 0; g < glyphCount; ++g) {
        const Glyph& glyph = shaped.glyphs[static_cast<std::size_t>(g)];
        // A break is taken only where a new cluster starts, so one that falls inside a ligature is
        // passed over. The first test avoids empty segments.
        if (g > segment.g0 &&
            glyph.cluster != shaped.glyphs[static_cast<std::size_t>(g - 1)].cluster &&
            canBreak[glyph.cluster]) {
            close(g, glyph.cluster);
        }
        segment.width += glyph.advance;
    }
    // Closes what is left at the end of the text. "ab cd\n" becomes "ab ", with its space as
    // trailing width, and "cd\n", marked hard.
    close(glyphCount, static_cast<std::uint32_t>(length));
    return shaped;
}

// Fills lines greedily, segment by segment. Widths in `shaped` are in ems and are multiplied by
// `size` to compare with the box, so the same shaped text can be broken at several sizes. `split`
// reports whether a word had to be broken inside.
void TextLayouter::Impl::BreakLines(const Shaped& shaped, float size, const TextSettings& settings,
                                    bool wrap, bool& split, std::vector<Line>& lines) const {
    lines.clear();
    split = false;
    const auto& glyphs = shaped.glyphs;
    const float limit = settings.width + kFitTolerance;
    Line current;
    float currentWidth = 0;  // with trailing spaces
    // Ends the current line before glyph `end` and starts the next one there, so lines follow each
    // other without gaps and keep their trailing spaces in the range.
    const auto flush = [&](int end) {
        current.g1 = end;
        current.width = TrimmedWidth(glyphs, current.g0, current.g1, currentWidth);
        lines.push_back(current);
        current = Line{};
        current.g0 = end;
        currentWidth = 0;
    };
    for (const Segment& segment : shaped.segments) {
        const float visible = segment.width - segment.trailing;
        const bool empty = current.g0 == segment.g0;
        // Trailing spaces may hang over the edge. In a box of 100 at size 10, a line of 7 ems
        // takes a word of 2.9 ems plus a space of 0.3, since 99 fits; a word of 3.2 ems makes 102
        // and moves to the next line.
        if (wrap && !empty && (currentWidth + visible) * size > limit) flush(segment.g0);
        if (wrap && visible * size > limit) {
            // A word wider than the box: break it between clusters.
            split = true;
            for (int g = segment.g0; g < segment.g1;) {
                float width = 0;
                const int end = ClusterEnd(glyphs, g, segment.g1, width);
                const bool space = glyphs[static_cast<std::size_t>(g)].space;
                // A cluster wider than the box still gets a line of its own, because a line
                // without glyphs is not flushed. Spaces do not start a new line here; they hang at
                // the end of the old one.
                if (current.g0 != g && !space && (currentWidth + width) * size > limit) flush(g);
                currentWidth += width;
                g = end;
            }
        } else {
            currentWidth += segment.width;
        }
        // Outside the `wrap` tests, so newlines end lines even when wrapping is off.
        if (segment.hard) flush(segment.g1);
    }
    if (current.g0 < static_cast<int>(glyphs.size())) flush(static_cast<int>(glyphs.size()));
    // "ab\n" gives two lines: the flushed one and this empty one, which counts towards the height.
    if (shaped.endsWithHardBreak) {
        Line last;
        last.g0 = last.g1 = static_cast<int>(glyphs.size());
        lines.push_back(last);
    }
}

TextLayouter::TextLayouter() : TextLayouter(FontLibrary::Shared(), GlyphAtlas::Shared()) {}

TextLayouter::TextLayouter(FontLibrary& fonts, GlyphAtlas& atlas)
    : fonts_(fonts), atlas_(atlas), impl_(std::make_unique<Impl>()) {}

// Defined here, where `Impl` is complete, because `unique_ptr` needs the full type to delete it.
TextLayouter::~TextLayouter() = default;

TextLayouter& TextLayouter::Shared() {
    return Runtime::Current().Static<TextLayouter>();
}

void TextLayouter::PrepareGlyphs(std::string_view characters, const TextSettings& settings,
                                 float size, float scale) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(size > 0) || !(scale > 0)) {
        throw ArgumentOutOfRangeException(fmt::format(
            "Glyphs need a positive font size and window scale, not {} and {}.", size, scale));
    }
    // Worked out the same way as in `Layout`, so that later requests to the atlas ask for the same
    // pixel size and outline.
    const float pixelSize = size * scale;
    const float outline = settings.outlineWidth * scale;
    TextSettings plain = settings;
    plain.richText = false;
    for (std::size_t start = 0; start < characters.size();) {
        // One character: its lead byte and the continuation bytes after it.
        std::size_t end = start + 1;
        // Continuation bytes have the form 10xxxxxx: "é" is C3 A9, and A9 & C0 is 80, so both
        // bytes go together.
        while (end < characters.size() &&
               (static_cast<unsigned char>(characters[end]) & 0xC0) == 0x80)
            ++end;
        for (const Glyph& glyph :
             impl_->Shape(fonts_, characters.substr(start, end - start), plain).glyphs) {
            if (glyph.space) continue;
            if (settings.outlineWidth > 0) atlas_.Get(*glyph.face, glyph.id, pixelSize, outline);
            atlas_.Get(*glyph.face, glyph.id, pixelSize, 0);
        }
        start = end;
    }
}

float TextLayouter::PreferredWidth(std::string_view text, const TextSettings& settings) {
    const Shaped& shaped = impl_->Shape(fonts_, text, settings);
    bool split = false;
    // With wrapping off the size is not used in any comparison; the widths stay in ems until the
    // return.
    impl_->BreakLines(shaped, settings.fontSize, settings, false, split, impl_->lines);
    float widest = 0;
    for (const Line& line : impl_->lines) widest = std::max(widest, line.width);
    impl_->TrimAfterLongText();
    return widest * settings.fontSize;
}

float TextLayouter::PreferredHeight(std::string_view text, const TextSettings& settings) {
    const Shaped& shaped = impl_->Shape(fonts_, text, settings);
    bool split = false;
    impl_->BreakLines(shaped, settings.fontSize, settings, settings.wrap, split, impl_->lines);
    // Counted before the lists are let go, which would empty `lines` after a long text.
    const int count = static_cast<int>(impl_->lines.size());
    impl_->TrimAfterLongText();
    const FontFace& face = fonts_.FaceFor(settings.language, settings.bold);
    const float step = (face.Ascender() - face.Descender() + face.LineGap()) * settings.fontSize *
                       settings.lineSpacing;
    return BlockHeight(count, settings.fontSize, step, face);
}

TextLayout TextLayouter::Layout(std::string_view text, const TextSettings& settings, float scale) {
    TextLayout layout;
    Layout(text, settings, scale, layout);
    return layout;
}

void TextLayouter::Layout(std::string_view text, const TextSettings& settings, float scale,
                          TextLayout& layout) {
    if (!(scale > 0)) {
        throw ArgumentOutOfRangeException(
            fmt::format("A text needs a positive window scale, not {}.", scale));
    }
    // Everything but the quads' room goes.
    std::vector<TextQuad> room = std::move(layout.quads);
    room.clear();
    layout = TextLayout{};
    layout.quads = std::move(room);
    const Shaped& shaped = impl_->Shape(fonts_, text, settings);
    const FontFace& base = fonts_.FaceFor(settings.language, settings.bold);
    const float lineHeight = base.Ascender() - base.Descender() + base.LineGap();
    const auto lineStep = [&](float size) { return lineHeight * size * settings.lineSpacing; };

    // The size, and the lines at that size.
    float size = settings.fontSize;
    bool split = false;
    std::vector<Line>& lines = impl_->lines;
    if (settings.bestFit) {
        // Leaves `lines` broken for the candidate tried last, which need not be the size chosen,
        // so they are broken once more after the search.
        const auto fits = [&](float candidate) {
            impl_->BreakLines(shaped, candidate, settings, settings.wrap, split, lines);
            // A word broken inside counts as not fitting, so best fit goes for a smaller size
            // before it splits words.
            if (split) return false;
            if (BlockHeight(static_cast<int>(lines.size()), candidate, lineStep(candidate), base) >
                settings.height + kFitTolerance) {
                return false;
            }
            // Needed when wrapping is off, as lines may then be wider than the box.
            return std::all_of(lines.begin(), lines.end(), [&](const Line& line) {
                return line.width * candidate <= settings.width + kFitTolerance;
            });
        };
        int low = static_cast<int>(std::ceil(settings.minSize));
        int high = static_cast<int>(std::floor(settings.maxSize));
        // The result when no size in the range fits: the smallest allowed, but at least 1.
        size = std::max(settings.minSize, 1.0f);
        // Binary search for the largest whole size that fits, taking it that smaller sizes fit as
        // well. From 10 to 20, if 16 is the largest that fits: 15 fits, 18 does not, 16 fits, 17
        // does not, and 16 stays.
        while (low <= high) {
            const int middle = low + (high - low) / 2;
            if (fits(static_cast<float>(middle))) {
                size = static_cast<float>(middle);
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
    }
    if (!(size > 0)) {
        throw ArgumentOutOfRangeException(
            fmt::format("A text needs a positive font size, not {}.", size));
    }
    impl_->BreakLines(shaped, size, settings, settings.wrap, split, lines);
    const float step = lineStep(size);

    // Cutting to the box.
    layout.fontSize = size;
    if (settings.overflow != TextOverflow::Overflow) {
        int shown = 0;
        while (shown < static_cast<int>(lines.size()) &&
               BlockHeight(shown + 1, size, step, base) <= settings.height + kFitTolerance) {
            ++shown;
        }
        const bool cutLines = shown < static_cast<int>(lines.size());
        lines.resize(static_cast<std::size_t>(shown));
        layout.truncated = cutLines;
        const bool ellipsis = settings.overflow == TextOverflow::Ellipsis;
        // The box width in ems, to compare with line widths directly: 100 pixels at size 20 are 5
        // ems.
        const float limit = (settings.width + kFitTolerance) / size;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Line& line = lines[i];
            const bool last = i + 1 == lines.size();
            const bool wide = line.width > limit;
            // A line that fits is left as it is, unless it is the last one shown and lines below
            // it were cut: then it gets an ellipsis to tell that text is missing.
            if (!wide && !(ellipsis && last && cutLines)) continue;
            layout.truncated = true;
            Glyph mark;
            float room = limit;
            if (ellipsis) {
                // The ellipsis takes the weight and colour of the line's last glyph. The lower
                // bound covers a line without glyphs, which may also lie past the last glyph,
                // hence the checks of `at`.
                const std::size_t at = static_cast<std::size_t>(std::max(line.g1 - 1, line.g0));
                const CharStyle style = at < shaped.glyphs.size()
                                            ? shaped.styled.styles[shaped.glyphs[at].cluster]
                                            : CharStyle{settings.color, settings.bold};
                mark.face = &fonts_.FaceFor(settings.language, style.bold);
                mark.id = mark.face->GlyphFor(kEllipsis);
                mark.advance = mark.face->Advance(mark.id);
                mark.cluster = at < shaped.glyphs.size() ? shaped.glyphs[at].cluster : 0;
                room -= mark.advance;
            }
            // Keep whole clusters while they fit, then drop the spaces before the cut.
            float width = 0;
            int end = line.g0;
            // With a limit of 5 ems and an ellipsis of 1, the room is 4. Clusters of 1.5, 1.5, a
            // space of 0.5 and 1.5 stop after the space at 3.5; without the space the line is 3
            // wide, and 4 with the ellipsis.
            while (end < line.g1) {
                float clusterWidth = 0;
                const int next = ClusterEnd(shaped.glyphs, end, line.g1, clusterWidth);
                if (width + clusterWidth > room) break;
                width += clusterWidth;
                end = next;
            }
            line.g1 = end;
            // Measured before the spaces leave the range, since `width` still includes them.
            line.width = TrimmedWidth(shaped.glyphs, line.g0, line.g1, width);
            while (line.g1 > line.g0 &&
                   shaped.glyphs[static_cast<std::size_t>(line.g1 - 1)].space) {
                --line.g1;
            }
            // An ellipsis wider than the box is left out, and the line then shows nothing.
            if (ellipsis && room >= 0) {
                line.ellipsis = mark;
                line.hasEllipsis = true;
                line.width += mark.advance;
            }
        }
    }

    // Placing and rasterising.
    const int count = static_cast<int>(lines.size());
    layout.lineCount = count;
    layout.height = BlockHeight(count, size, step, base);
    for (const Line& line : lines) layout.width = std::max(layout.width, line.width * size);

    // Y grows upwards from the bottom of the box. With a height of 100, a block of 40 and a
    // fraction of 0.5, the top is at 70 and the block reaches down to 30.
    const float top =
        settings.height - (settings.height - layout.height) * RowFraction(settings.anchor);
    const float column = ColumnFraction(settings.anchor);
    const float pixelSize = size * scale;
    const float outline = settings.outlineWidth * scale;
    const auto emit = [&](const Glyph& glyph, float x, float baseline, bool asOutline) {
        const AtlasGlyph& entry =
            atlas_.Get(*glyph.face, glyph.id, pixelSize, asOutline ? outline : 0);
        // Glyphs without pixels get no quad.
        if (entry.width == 0) return;
        // The pen is rounded in window pixels, then divided back by the scale. At scale 2, x =
        // 10.3 becomes 20.6, rounds to 21 and ends at 10.5, so the image lands on the window's
        // pixel grid.
        const float penX = std::round((x + glyph.dx * size) * scale);
        const float penY = std::round((baseline + glyph.dy * size) * scale);
        TextQuad quad;
        quad.rect = {(penX + static_cast<float>(entry.left)) / scale,
                     (penY + static_cast<float>(entry.top - entry.height)) / scale,
                     (penX + static_cast<float>(entry.left + entry.width)) / scale,
                     (penY + static_cast<float>(entry.top)) / scale};
        quad.page = entry.page;
        const float u = 1.0f / static_cast<float>(atlas_.PageSize());
        const float v = u;
        quad.uv = {static_cast<float>(entry.x) * u, static_cast<float>(entry.y) * v,
                   static_cast<float>(entry.x + entry.width) * u,
                   static_cast<float>(entry.y + entry.height) * v};
        quad.color = asOutline ? settings.outlineColor : shaped.styled.styles[glyph.cluster].color;
        // `TextLayoutCache` reads this flag to leave outlines alone when it recolours the fills.
        quad.outline = asOutline;
        quad.face = glyph.face;
        layout.quads.push_back(quad);
    };
    // All outlines go into the list before the first fill, so that no outline follows a
    // neighbouring letter's fill. Without an outline the first pass is skipped.
    for (int pass = settings.outlineWidth > 0 ? 0 : 1; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            const Line& line = lines[static_cast<std::size_t>(i)];
            float x = (settings.width - line.width * size) * column;
            const float baseline = top - base.Ascender() * size - static_cast<float>(i) * step;
            for (int g = line.g0; g < line.g1; ++g) {
                const Glyph& glyph = shaped.glyphs[static_cast<std::size_t>(g)];
                if (!glyph.space) emit(glyph, x, baseline, pass == 0);
                // Spaces move the pen although they emit nothing. After the loop `x` is where the
                // ellipsis belongs.
                x += glyph.advance * size;
            }
            if (line.hasEllipsis) emit(line.ellipsis, x, baseline, pass == 0);
        }
    }
    impl_->TrimAfterLongText();
}

}  // namespace Engine
