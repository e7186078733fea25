/*
 * Builds the three social accounts from the title's settings and hands out references to them.
 * Every accessor, and Find through them, goes through Held, which makes the accounts on the first
 * call and keeps them for the rest of the run. The title's settings must therefore be in place
 * before that call, or the defaults stay.
 */
#include "orvenna/game-framework/membership/OfficialAccountSettings.h"

#include <array>
#include <string>
#include <utility>

#include "engine/scene/RunTitleSettings.h"

namespace Orvenna::GameFramework {
namespace {

constexpr const char* kSettings = "OfficialAccountSettings";

// The default serves both when there are no settings at all and when the field is missing.
std::string Setting(const char* field, const char* defaultValue) {
    if (!Engine::HasRunTitleSettings()) return defaultValue;
    return Engine::RunTitleSettings().GetString(kSettings, field, defaultValue);
}

struct Accounts {
    OfficialAccount twitter;
    OfficialAccount facebook;
    OfficialAccount instagram;
};

Accounts MakeAccounts() {
    const std::string twitter = Setting("TwitterScreenName", "rovlet_game");
    const std::string facebook = Setting("FacebookProfileId", "100064841992273");
    const std::string instagram = Setting("InstagramUserName", "rovlet.game");
    // Filled by position in the order of the struct's fields. All three have the same type, so a
    // swapped pair would still compile and open the wrong network. Each handle goes into both the
    // web address and the app link, keeping the two on the same account.
    return Accounts{
        OfficialAccount("https://twitter.com/" + twitter, "twitter://user?screen_name=" + twitter,
                        "com.twitter.android"),
        OfficialAccount("https://www.facebook.com/" + facebook, "fb://profile/" + facebook,
                        "com.facebook.katana"),
        OfficialAccount("https://www.instagram.com/" + instagram,
                        "instagram://user?username=" + instagram, "com.instagram.android"),
    };
}

const Accounts& Held() {
    // Initialised once even when threads race for it; should building throw, the next call tries
    // again.
    static const Accounts accounts = MakeAccounts();
    return accounts;
}

}  // namespace

const OfficialAccount& OfficialAccountSettings::Twitter() {
    return Held().twitter;
}

const OfficialAccount& OfficialAccountSettings::Facebook() {
    return Held().facebook;
}

const OfficialAccount& OfficialAccountSettings::Instagram() {
    return Held().instagram;
}

const OfficialAccount* OfficialAccountSettings::Find(std::string_view fieldName) {
    // Only this table is rebuilt per call. The pointers lead to the held accounts, so a result
    // stays valid after the return.
    const std::array<std::pair<std::string_view, const OfficialAccount*>, 3> fields = {{
        {"Twitter", &Twitter()},
        {"Facebook", &Facebook()},
        {"Instagram", &Instagram()},
    }};
    for (const auto& [name, account] : fields)
        if (name == fieldName) return account;
    return nullptr;
}

}  // namespace Orvenna::GameFramework
