/*
 * Wraps each label and action in a menu item and registers them, in the given order, as one page
 * of the debug menu.
 */
#include "orvenna/analytics/ProviderDebugPage.h"

#include <memory>

#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"

namespace Orvenna::Analytics {

void AddButtonPage(const std::string& name,
                   std::vector<std::pair<std::string, std::function<void()>>> buttons) {
    if (!Orvenna::Debug::isDebugBuild()) return;
    auto* menus = Base::Service::ServiceLocator::Get<Base::DebugMenu::DebugMenuService>();
    // Without a menu service the page is silently dropped and the caller carries on.
    if (!menus) return;
    std::vector<std::shared_ptr<Base::DebugMenu::DebugMenu::IItem>> items;
    items.reserve(buttons.size());
    // `buttons` is this function's own copy, so its actions can be moved out.
    for (auto& [label, action] : buttons) {
        items.push_back(
            std::make_shared<Base::DebugMenu::DebugMenu::Item>(label, std::move(action)));
    }
    menus->AddDebugMenu(Base::DebugMenu::DebugMenu(name, std::move(items)));
}

}  // namespace Orvenna::Analytics
