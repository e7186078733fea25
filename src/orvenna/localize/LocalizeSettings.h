#pragma once

#include <string>
#include <vector>

#include "orvenna/localize/LanguageType.h"

namespace Orvenna::Localize {

// The title's enabled languages, read by name on every call from the title settings:
//   "LanguageSettings": {"SupportedLanguagues": ["ENGLISH", "JAPANESE", ...]}
// Missing means none; a name that is no LanguageType is skipped.
class LanguageSettings {
public:
    static std::vector<LanguageType> SupportedLanguagues();
};

// The title's countries in display order: "LocaleSettings": {"SupportedLocales": ["AF", ...]}.
// Missing means none.
class LocaleSettings {
public:
    static std::vector<std::string> SupportedLocales();
};

// The title's translation-server settings, under "LocalizeSettings":
//   "LmsID": 39                     this title's own project; 0 when missing
//   "LmsHost": "lms.example"        the server, reached by https, or a base address with its
//                                   own scheme; the reserved default is answered from the
//                                   shipped language files, without any traffic
//   "LmsTimeoutSeconds": 10         real seconds for one export
class LocalizeSettings {
public:
    static constexpr const char* kDefaultLmsHost = "lms.example";
    static constexpr double kDefaultLmsTimeoutSeconds = 10;

    static int GetLmsId();
    static std::string GetLmsHost();
    static double GetLmsTimeoutSeconds();
    // True for a host under the reserved .example domain.
    static bool IsReservedHost(const std::string& host);
};

}  // namespace Orvenna::Localize
