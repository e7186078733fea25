#pragma once

#include <string>
#include <utility>
#include <vector>

#include "orvenna/localize/LanguageType.h"

namespace Orvenna::Localize {

// The fixed tables of every language: its BCP 47 code (the language file's name, the stored
// setting and the translation server's language), its own name and its English name. Each table
// holds the 21 languages in value order; a lookup that finds nothing falls back to
// DefaultLanguage's entry.
class Languages {
public:
    using Table = std::vector<std::pair<LanguageType, std::string>>;

    static constexpr LanguageType DefaultLanguage = LanguageType::ENGLISH;

    static const Table& LanguageCodes();
    static const Table& LanguageNames();
    static const Table& LanguageNamesInEnglish();

    // The entry of `type`, or DefaultLanguage's when the table has none.
    static const std::string& Lookup(const Table& table, LanguageType type);
};

}  // namespace Orvenna::Localize
