#pragma once

#include <iterator>
#include <string>

#include <fmt/format.h>

namespace Engine {

// One byte of a JSON string's contents as the JSON library writes it: quotes, backslashes and
// control characters escaped, everything else as it is. For writers that build their text in a
// kept buffer instead of through a document.
inline void AppendJsonEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
            } else {
                out += static_cast<char>(c);
            }
    }
}

}  // namespace Engine
