#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvenna/localize/LanguageType.h"

namespace Orvenna::Support {

enum class CategoryType { Purchase = 0, Request = 1, Bug = 2, Other = 3, Report = 4 };

// A category's name in one language.
struct CategoryName {
    std::string Name;
    Localize::LanguageType LanguageType;
};

// A body template in one language.
struct Body {
    std::string Value;
    Localize::LanguageType LanguageType;
};

// The device facts under a mail: five fixed pairs computed anew at each ToString, then the
// additional pairs in the order they were first added.
class Footer {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    Footer() = default;
    explicit Footer(std::optional<Pairs> additional) : AdditionalKeyValues(std::move(additional)) {}

    // "Device", "OS", "App", "Language" (the current language's code) and "Locale" (the
    // device's country, not the chosen one), in that order.
    static Pairs CreateDefaultKeyValues();
    // "----- Do Not Edit -----\n", "KEY: VALUE\n" for each default pair, "\n", then
    // "KEY: VALUE\n" for each additional pair.
    std::string ToString() const;
    // Adds the pair, or replaces the value of a key already there (keeping its place).
    void Add(const std::string& key, const std::string& value);
    void Add(const Pairs& pairs);
    // Adds the other footer's additional pairs; nothing when it has none.
    void Merge(const Footer& footer);

    std::optional<Pairs> AdditionalKeyValues;
};

struct MailMessage {
    std::string To;
    std::string Subject;
    std::string Body;
    // "mailto:" + To + "?subject=" + escaped subject + "&body=" + escaped body: every byte of the
    // UTF-8 form but ASCII letters, digits and "-._~" percent-encoded. To is not escaped.
    std::string ToURLScheme() const;
    // RFC 3986 escaping of a data string.
    static std::string Escape(const std::string& text);
};

// One inquiry category with its names and footer.
class SupportMessage {
public:
    SupportMessage(CategoryType categoryType, std::vector<CategoryName> categoryNames,
                   std::optional<Footer> footer = std::nullopt)
        : categoryType_(categoryType),
          categoryNames_(std::move(categoryNames)),
          Footer(footer ? std::move(*footer) : Support::Footer()) {}

    CategoryType GetCategoryType() const { return categoryType_; }
    const std::vector<CategoryName>& CategoryNames() const { return categoryNames_; }

    // The first name in that language, else the first English one, else null.
    const CategoryName* GetCategoryName(Localize::LanguageType languageType) const;
    // "[PRODUCT And] CATEGORY"
    std::string CreateSubject(Localize::LanguageType languageType) const;
    // The template + "\n\n" + the footer + "\n".
    std::string CreateBody(Localize::LanguageType languageType) const;
    MailMessage ToMailMessage(Localize::LanguageType languageType) const;

private:
    CategoryType categoryType_;
    std::vector<CategoryName> categoryNames_;

public:
    Support::Footer Footer;
};

}  // namespace Orvenna::Support
