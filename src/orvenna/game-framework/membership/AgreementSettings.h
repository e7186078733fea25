#pragma once

#include <string>
#include <vector>

namespace Orvenna::GameFramework {

// The title's "AgreementSettings": {"Enabled": true} asks for the terms agreement; without it
// nobody is asked and the agreement is never stored.
class AgreementSettings {
public:
    AgreementSettings() = delete;

    static bool Enabled();
};

// Where the terms-of-use pages are, per language. The maker's site comes from the title's
// "TermsOfUseSettings": {"SiteUrl": "https://..."} (no trailing slash).
class TermsOfUseSettings {
public:
    TermsOfUseSettings();

    const std::string& TermsOfUseBaseUrls() const { return termsOfUseBaseUrls_; }
    const std::string& DefaultTermsOfUseBaseUrlsLanguageCode() const {
        return defaultTermsOfUseBaseUrlsLanguageCode_;
    }
    const std::vector<std::string>& TermsOfUseSupportedLanguageCodes() const {
        return termsOfUseSupportedLanguageCodes_;
    }

    // The base address, "/" and the current language's code when it has its own page, else the
    // default language's.
    std::string GetTermsOfUseUrl() const;
    // Exact, case-sensitive.
    bool IsLanguageSupported(const std::string& languageCode) const;

    // The maker's site, from the title or the maker's own.
    static std::string SiteUrl();

private:
    std::string termsOfUseBaseUrls_;
    std::string defaultTermsOfUseBaseUrlsLanguageCode_ = "en";
    std::vector<std::string> termsOfUseSupportedLanguageCodes_ = {"en", "ja"};
};

}  // namespace Orvenna::GameFramework
