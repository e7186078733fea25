/*
 * Keeps one compile-time row for each language and derives everything else from it. ToString and
 * ParseLanguageType scan the rows directly, while the three public tables are copied out of them
 * by MakeTable, one column each, on first use. Lookup searches such a table by language, so a
 * row's position does not matter to it.
 */
#include "orvenna/localize/Languages.h"

#include <array>

namespace Orvenna::Localize {

namespace {

// The views point at string literals, so a name returned by ToString stays valid for the whole
// run. The array size below has to match the number of rows: a spare row would be zero-filled and
// so carry the type ENGLISH, whose value is 0.
struct Row {
    LanguageType type;
    std::string_view name;
    std::string_view code;
    std::string_view ownName;
    std::string_view englishName;
};

// The Russian own name begins with a Latin P, as it always has in this table.
constexpr std::array<Row, 21> kRows{{
    {LanguageType::ENGLISH, "ENGLISH", "en", "English", "English"},
    {LanguageType::JAPANESE, "JAPANESE", "ja", "日本語", "Japanese"},
    {LanguageType::ZH_HANS, "ZH_HANS", "zh-Hans", "简体中文", "Chinese, Simplified"},
    {LanguageType::ZH_HANT, "ZH_HANT", "zh-Hant", "繁體中文", "Chinese, Traditional"},
    {LanguageType::KOREAN, "KOREAN", "ko", "한국어", "Korean"},
    {LanguageType::SPANISH, "SPANISH", "es-MX", "Español", "Spanish"},
    {LanguageType::FRENCH, "FRENCH", "fr", "Français", "French"},
    {LanguageType::GERMAN, "GERMAN", "de", "Deutsch", "German"},
    {LanguageType::INDONESIAN, "INDONESIAN", "id", "Bahasa Indonesia", "Indonesian"},
    {LanguageType::SWEDISH, "SWEDISH", "sv", "svenska", "Swedish"},
    {LanguageType::RUSSIAN, "RUSSIAN", "ru", "P\u0443\u0441\u0441\u043a\u0438\u0439", "Russian"},
    {LanguageType::ITALIAN, "ITALIAN", "it", "Italiano", "Italian"},
    {LanguageType::DUTCH, "DUTCH", "nl", "Nederlands", "Dutch"},
    {LanguageType::VIETNAMESE, "VIETNAMESE", "vi", "Tiếng Việt", "Vietnamese"},
    {LanguageType::FINNISH, "FINNISH", "fi", "Suomalainen", "Finnish"},
    {LanguageType::TURKISH, "TURKISH", "tr", "Türkçe", "turkish"},
    {LanguageType::PORTUGUESE_BRAZIL, "PORTUGUESE_BRAZIL", "pt-BR", "Português brasileiro",
     "Portuguese(Brazil)"},
    {LanguageType::MALAY, "MALAY", "ms", "Melayu", "Malay"},
    {LanguageType::THAI, "THAI", "th", "ไทย", "Thai"},
    {LanguageType::HINDI, "HINDI", "hi", "हिन्दी", "Hindi"},
    {LanguageType::ARABIC, "ARABIC", "ar", "العربية", "Arabic"},
}};

// `field` is a pointer to a Row member, so one loop serves all three columns; &Row::code, for
// example, pairs ZH_HANS with "zh-Hans".
template <class Field>
Languages::Table MakeTable(Field field) {
    Languages::Table table;
    for (const Row& row : kRows) table.emplace_back(row.type, std::string(row.*field));
    return table;
}

}  // namespace

std::string_view ToString(LanguageType type) {
    for (const Row& row : kRows)
        if (row.type == type) return row.name;
    return {};
}

std::optional<LanguageType> ParseLanguageType(std::string_view name) {
    for (const Row& row : kRows)
        if (row.name == name) return row.type;
    return std::nullopt;
}

// Built once, on the first call, and kept until the program ends, so the reference may be held.
const Languages::Table& Languages::LanguageCodes() {
    static const Table table = MakeTable(&Row::code);
    return table;
}

const Languages::Table& Languages::LanguageNames() {
    static const Table table = MakeTable(&Row::ownName);
    return table;
}

const Languages::Table& Languages::LanguageNamesInEnglish() {
    static const Table table = MakeTable(&Row::englishName);
    return table;
}

// One pass returns on a match and meanwhile remembers the default entry in case none comes. The
// result refers into `table`, which therefore has to outlive it; a table with neither entry gives
// the shared empty string.
const std::string& Languages::Lookup(const Table& table, LanguageType type) {
    const std::string* fallback = nullptr;
    for (const auto& [key, value] : table) {
        if (key == type) return value;
        if (key == DefaultLanguage) fallback = &value;
    }
    static const std::string empty;
    return fallback ? *fallback : empty;
}

}  // namespace Orvenna::Localize
