#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Orvenna::Localize {

// Every language the framework knows; a title enables some of them (LanguageSettings).
enum class LanguageType : std::int32_t {
    ENGLISH = 0,
    JAPANESE = 1,
    ZH_HANS = 2,
    ZH_HANT = 3,
    KOREAN = 4,
    SPANISH = 5,
    FRENCH = 6,
    GERMAN = 7,
    INDONESIAN = 8,
    SWEDISH = 9,
    RUSSIAN = 10,
    ITALIAN = 11,
    DUTCH = 12,
    VIETNAMESE = 13,
    FINNISH = 14,
    TURKISH = 15,
    PORTUGUESE_BRAZIL = 16,
    MALAY = 17,
    THAI = 18,
    HINDI = 19,
    ARABIC = 20,
};

// The member's name, "ZH_HANS"; empty for a value that is no member.
std::string_view ToString(LanguageType type);
// The member of that exact name.
std::optional<LanguageType> ParseLanguageType(std::string_view name);

}  // namespace Orvenna::Localize
