/*
 * Finds an official account by its type and opens it in the network's app or the browser. The type
 * becomes a name, the name is recased to match the settings' field names, and the account found
 * supplies both links.
 */
#include "orvenna/game-framework/membership/OfficialAccountService.h"

#include <cctype>

#include "engine/core/Exception.h"
#include "orvenna/base/DeviceService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/game-framework/membership/OfficialAccountSettings.h"
#include "platform/RunPlatform.h"

namespace Orvenna::GameFramework {

std::string OfficialAccountService::TypeName(OfficialAccountType type) {
    switch (type) {
        case OfficialAccountType::TWITTER: return "TWITTER";
        case OfficialAccountType::FACEBOOK: return "FACEBOOK";
        case OfficialAccountType::INSTAGRAM: return "INSTAGRAM";
    }
    // Reached only by a number cast to the enumeration. The empty name matches no field, so
    // GetOfficialAccount gives null and Oepn throws.
    return {};
}

const OfficialAccount* OfficialAccountService::GetOfficialAccount(OfficialAccountType type) {
    std::string name = TypeName(type);
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The character functions are undefined for negative values other than EOF, hence the
        // unsigned type. "FACEBOOK" keeps its F and lowers the rest, giving "Facebook".
        const auto c = static_cast<unsigned char>(name[i]);
        name[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return OfficialAccountSettings::Find(name);
}

void OfficialAccountService::Oepn(OfficialAccountType type) {
    const OfficialAccount* account = GetOfficialAccount(type);
    if (!account) {
        throw Engine::ArgumentException("There is no official account of type " +
                                        std::to_string(static_cast<int>(type)) + ".");
    }
    auto& device = RequireService<Base::Device::DeviceService>();
    const bool installed = device.IsInstalled(account->UrlScheme(), account->PackageName());
    Platform::OpenRunUrl(installed ? account->UrlScheme() : account->Url());
}

}  // namespace Orvenna::GameFramework
