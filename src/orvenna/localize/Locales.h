#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvenna::Localize {

// The fixed tables of the 249 countries and territories by upper-case ISO 3166-1 alpha-2 code:
// the English name shown in the pickers and the alpha-3 code. Both hold the codes in display
// order (by the code points of the countries' full English short names).
class Locales {
public:
    using Table = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view DefaultLocaleCode = "US";

    static const Table& LocaleNames();
    static const Table& LocaleCodeAlpha3();
    // The 249 codes in display order.
    static const std::vector<std::string>& AllCodes();

    // The entry of `code`, or null.
    static const std::string* Find(const Table& table, std::string_view code);
};

}  // namespace Orvenna::Localize
