#pragma once

#include <string_view>

#include "orvenna/game-framework/membership/OfficialAccount.h"

namespace Orvenna::GameFramework {

// The maker's three accounts. The handles and the profile id come from the title's
// "OfficialAccountSettings" ("TwitterScreenName", "FacebookProfileId", "InstagramUserName");
// a missing one keeps the maker's own. Made on first use and unchanged afterwards.
class OfficialAccountSettings {
public:
    OfficialAccountSettings() = delete;

    static const OfficialAccount& Twitter();
    static const OfficialAccount& Facebook();
    static const OfficialAccount& Instagram();

    // The account held under a field name ("Twitter", "Facebook", "Instagram"; exact case), or
    // null for any other name.
    static const OfficialAccount* Find(std::string_view fieldName);
};

}  // namespace Orvenna::GameFramework
