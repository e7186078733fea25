#pragma once

#include <string>

namespace Orvenna::GameFramework {

// The maker's social networks, as the settings footer's buttons name them.
enum class OfficialAccountType {
    TWITTER = 0,
    FACEBOOK = 1,
    INSTAGRAM = 2,
};

// One of the maker's accounts: its web page, the link that opens it in the network's app, and
// that app's Android package (asked for to learn whether the app is installed).
class OfficialAccount {
public:
    OfficialAccount(std::string url, std::string urlScheme, std::string packageName)
        : url_(std::move(url)),
          urlScheme_(std::move(urlScheme)),
          packageName_(std::move(packageName)) {}

    const std::string& Url() const { return url_; }
    const std::string& UrlScheme() const { return urlScheme_; }
    const std::string& PackageName() const { return packageName_; }

private:
    std::string url_;
    std::string urlScheme_;
    std::string packageName_;
};

}  // namespace Orvenna::GameFramework
