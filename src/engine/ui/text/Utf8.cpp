/*
 * Converts text between UTF-8 bytes and code points, putting the replacement character wherever
 * the input is ill-formed. Decoding walks the bytes once: the lead byte gives the sequence length
 * and the range its second byte may take, and the trail bytes add six bits each. Encoding goes the
 * other way, picking one to four bytes by the size of the value. Neither direction keeps state
 * between calls.
 */
#include "engine/ui/text/Utf8.h"

#include <cstdint>

namespace Engine {

namespace {

bool IsTrail(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    // A code point takes at least one byte, so this is room enough and the loop never reallocates.
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The length of the sequence and the range its second byte must fall in; the ranges
        // exclude overlong forms, surrogates and values past U+10FFFF.
        int length = 0;
        std::uint8_t low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        if (length == 0) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead: for E2 82 AC, 0xFF >> 4 leaves 2, and the trail
        // bytes make it 0x82, then 0x20AC.
        char32_t value = lead & (0xFF >> (length + 1));
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++j) {
            const bool inRange =
                j < size && (k == 1 ? bytes[j] >= low && bytes[j] <= high : IsTrail(bytes[j]));
            if (!inRange) {
                complete = false;
                break;
            }
            value = (value << 6) | (bytes[j] & 0x3F);
        }
        out.push_back(complete ? value : kReplacementCharacter);
        // After a broken sequence j stands on the byte that did not fit, which is then read as a
        // lead itself: E1 80 41 gives one replacement and then 'A'.
        i = j;
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Replaced before the length is chosen, so a surrogate such as D800 takes the three bytes
        // EF BF BD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace Engine
