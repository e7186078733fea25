#pragma once

#include <string>

#include "orvenna/base/Service.h"
#include "orvenna/game-framework/membership/OfficialAccount.h"

namespace Orvenna::GameFramework {

// Opens one of the maker's accounts: in the network's app when it is installed, otherwise its
// web page in the browser.
class OfficialAccountService : public Base::Service::Service<OfficialAccountService> {
public:
    // Does not wait for the opening nor learn how it went. Throws ArgumentException for a type
    // that has no account.
    virtual void Oepn(OfficialAccountType type);

    // The account the settings hold under the type's name in title case ("Instagram" for
    // INSTAGRAM); null when they hold none.
    static const OfficialAccount* GetOfficialAccount(OfficialAccountType type);
    // "TWITTER" and so on; empty for a value outside the enumeration.
    static std::string TypeName(OfficialAccountType type);
};

}  // namespace Orvenna::GameFramework
