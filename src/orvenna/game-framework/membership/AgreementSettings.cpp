/*
 * Decides whether the terms are asked for and builds the address of their page. The site and base
 * address are fixed when a TermsOfUseSettings is constructed, while the language is looked up each
 * time an address is wanted.
 */
#include "orvenna/game-framework/membership/AgreementSettings.h"

#include <algorithm>

#include "engine/scene/RunTitleSettings.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/localize/LanguageService.h"

namespace Orvenna::GameFramework {

bool AgreementSettings::Enabled() {
    // The first test guards the second: the settings are read only when there are some.
    return Engine::HasRunTitleSettings() &&
           Engine::RunTitleSettings().GetBool("AgreementSettings", "Enabled", false);
}

std::string TermsOfUseSettings::SiteUrl() {
    constexpr const char* kDefault = "https://www.rovlet.example";
    if (!Engine::HasRunTitleSettings()) return kDefault;
    return Engine::RunTitleSettings().GetString("TermsOfUseSettings", "SiteUrl", kDefault);
}

TermsOfUseSettings::TermsOfUseSettings()
    : termsOfUseBaseUrls_(SiteUrl() + "/terms/terms_of_service") {}

bool TermsOfUseSettings::IsLanguageSupported(const std::string& languageCode) const {
    return std::ranges::find(termsOfUseSupportedLanguageCodes_, languageCode) !=
           termsOfUseSupportedLanguageCodes_.end();
}

std::string TermsOfUseSettings::GetTermsOfUseUrl() const {
    auto& languages = RequireService<Localize::LanguageService>();
    std::string code = languages.GetLanguageCode(languages.GetLanguage());
    // With "en" and "ja" supported, a language code of "fr" is replaced by "en" and the address
    // ends in "/terms/terms_of_service/en"; "ja" is kept. A language change therefore shows in the
    // next address asked for.
    if (!IsLanguageSupported(code)) code = defaultTermsOfUseBaseUrlsLanguageCode_;
    return termsOfUseBaseUrls_ + "/" + code;
}

}  // namespace Orvenna::GameFramework
