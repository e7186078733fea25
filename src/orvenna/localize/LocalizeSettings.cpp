/*
 * Reads the title's localization settings afresh on every call and supplies a fallback for each.
 * The getters go through Settings(), which gives null when the run has no title settings, so they
 * can be called without any. IsReservedHost reads no setting; it only judges the host text it is
 * given.
 */
#include "orvenna/localize/LocalizeSettings.h"

#include "engine/core/TitleSettings.h"
#include "engine/scene/RunTitleSettings.h"

namespace Orvenna::Localize {

namespace {

const Engine::TitleSettings* Settings() {
    return Engine::HasRunTitleSettings() ? &Engine::RunTitleSettings() : nullptr;
}

}  // namespace

// Keeps the title's order, repeats included.
std::vector<LanguageType> LanguageSettings::SupportedLanguagues() {
    std::vector<LanguageType> languages;
    const Engine::TitleSettings* settings = Settings();
    if (!settings) return languages;
    for (const std::string& name :
         settings->GetStringList("LanguageSettings", "SupportedLanguagues"))
        if (auto type = ParseLanguageType(name)) languages.push_back(*type);
    return languages;
}

std::vector<std::string> LocaleSettings::SupportedLocales() {
    const Engine::TitleSettings* settings = Settings();
    return settings ? settings->GetStringList("LocaleSettings", "SupportedLocales")
                    : std::vector<std::string>{};
}

int LocalizeSettings::GetLmsId() {
    const Engine::TitleSettings* settings = Settings();
    return settings ? settings->GetInt("LocalizeSettings", "LmsID", 0) : 0;
}

std::string LocalizeSettings::GetLmsHost() {
    const Engine::TitleSettings* settings = Settings();
    return settings ? settings->GetString("LocalizeSettings", "LmsHost", kDefaultLmsHost)
                    : std::string(kDefaultLmsHost);
}

// The setting is read as a float and widened; the default of 10 survives that exactly.
double LocalizeSettings::GetLmsTimeoutSeconds() {
    const Engine::TitleSettings* settings = Settings();
    return settings ? settings->GetFloat("LocalizeSettings", "LmsTimeoutSeconds",
                                         static_cast<float>(kDefaultLmsTimeoutSeconds))
                    : kDefaultLmsTimeoutSeconds;
}

bool LocalizeSettings::IsReservedHost(const std::string& host) {
    // The host part only: no port, no path, any case.
    std::string name = host;
    // The scheme has to go first, because the cut at the first colon would otherwise leave just
    // "https". A remaining "LMS.Example:8080" is then cut to "LMS.Example" and lowered to
    // "lms.example".
    if (const std::size_t scheme = name.find("://"); scheme != std::string::npos)
        name.erase(0, scheme + 3);
    name = name.substr(0, name.find_first_of(":/"));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::string_view suffix = ".example";
    // The size test refuses a bare ".example", and the dot in the suffix keeps "myexample" from
    // matching.
    return name == "example" || (name.size() > suffix.size() && name.ends_with(suffix));
}

}  // namespace Orvenna::Localize
