/*
 * Puts a one-entry page on the debug menu; choosing the entry inverts a stored preference and then
 * raises SWITCH_UI, so listeners can change at once and a later start can read the choice.
 */
#include "app/services/DebugService.h"

#include <memory>

#include "app/common/Const.h"
#include "app/common/debug/DebugEventDispatcher.h"
#include "engine/core/Preferences.h"
#include "engine/scene/RunPreferences.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenu.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"

namespace App::Services {

using Orvenna::Base::DebugMenu::DebugMenu;

void DebugService::AddDebugMenu() {
    auto* menus =
        Orvenna::Base::Service::ServiceLocator::Get<Orvenna::Base::DebugMenu::DebugMenuService>();
    if (!menus) return;
    std::vector<std::shared_ptr<DebugMenu::IItem>> items;
    // The callback holds a plain this, so the service must outlive the menu entry.
    items.push_back(std::make_shared<DebugMenu::Item>(
        kSwitchUIEntry, std::function<void()>([this] { SwitchUI(); }), false));
    menus->AddDebugMenu(DebugMenu(kMenuName, std::move(items)));
}

void DebugService::SwitchUI() {
    Engine::Preferences& preferences = Engine::RunPreferences();
    // A missing preference reads as 1, so the first switch stores 0; a value other than 1 goes to
    // 1.
    const int shown = preferences.GetInt(Common::Const::UI_ACTIVE_PREFS, 1);
    preferences.SetInt(Common::Const::UI_ACTIVE_PREFS, shown == 1 ? 0 : 1);
    preferences.Save();
    Common::Debug::DebugEventDispatcher::Instance().ReceivedEvent(
        Common::Debug::DebugEventType::SWITCH_UI);
}

}  // namespace App::Services
