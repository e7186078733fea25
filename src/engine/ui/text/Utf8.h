#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Decodes UTF-8 into code points. Each maximal subpart of an ill-formed sequence (the longest
// prefix that could still have begun a well-formed one, or a single stray byte) becomes one
// U+FFFD, so "\xE1\x80" is one replacement and "\xC0\xAF" is two. Surrogates and values beyond
// U+10FFFF are ill-formed.
std::u32string DecodeUtf8(std::string_view text);
// The same into `out`, which it replaces; `out` keeps its room, so that decoding again into it
// allocates nothing while the text is no longer than one it has held.
void DecodeUtf8(std::string_view text, std::u32string& out);

// Encodes code points as UTF-8; a surrogate or value beyond U+10FFFF is written as U+FFFD.
std::string EncodeUtf8(std::u32string_view text);

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

}  // namespace Engine
