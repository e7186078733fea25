#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvenna/support/SupportMessage.h"

namespace Orvenna::Support {

// The languages the support desk answers in.
struct Constants {
    static const std::vector<Localize::LanguageType>& SupportLanguageTypes();
};

// The title's support settings, under "SupportSettings" of the title settings:
//   "ProductName": "Template"   every subject carries it
//   "To": "support@..."         the desk's address
// The four categories and two body templates are the framework's own. A missing field reads as
// none.
class SupportSettings {
public:
    static std::optional<std::string> GetTo();
    static std::optional<std::string> GetProductName();
    // The same four shared messages every time in a run: Purchase, Request, Bug, Other.
    static std::vector<std::shared_ptr<SupportMessage>>* GetSupportMessages();
    static const std::vector<Body>* GetBodies();
    static std::string GetShortPlatformName() { return "And"; }
    // The first body of the language, else the first English one, else null.
    static const Body* GetBody(Localize::LanguageType languageType);
};

}  // namespace Orvenna::Support
