#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvenna::GameFramework {

// The elements of the settings dialog's footer.
enum class FooterContentType {
    Orvenna = 0,
    Facebook = 1,
    Twitter = 2,
    Instagram = 3,
    TermsOfService = 4,
    PrivacyPolicy = 5,
    CustomerSupport = 6,
    Copyright = 7,
    AppVersion = 8,
    PrivacySettings = 9,
};
// "PrivacySettings" and back; none for an unknown name.
std::optional<FooterContentType> ParseFooterContentType(std::string_view name);
std::string_view FooterContentTypeName(FooterContentType type);

// The title's settings of the user settings dialog, "UserSettingsDialogSettings":
// {"EnabledFooterContentTypes": ["Orvenna", ...], "CopyrightYear": "2021"}.
class UserSettingsDialogSettings {
public:
    UserSettingsDialogSettings() = delete;

    // None when the title names no list, gives something other than a list of names, or names
    // something that is not an element: then the footer's own content stands. A value of the
    // wrong kind is logged with the file and field.
    static std::optional<std::vector<FooterContentType>> EnabledFooterContentTypes();
    // The names of the settings rows to build ("BGM", "SE", ...), as the title lists them; none
    // when it lists none, gives something other than a list of names, or when one entry is not
    // a row's name.
    static std::optional<std::vector<std::string>> EnabledUserSettingsTypes();
    static bool IsFooterContentEnabled(FooterContentType type);
    // Empty when the title gives none, or gives something other than a text.
    static std::string CopyrightYear();
};

}  // namespace Orvenna::GameFramework
