#pragma once

#include "orvenna/base/Service.h"

namespace App::Services {

// The game's debug page: one entry that hides or shows the game's UI and remembers the choice.
class DebugService : public Orvenna::Base::Service::Service<DebugService> {
public:
    static constexpr const char* kMenuName = "GameDebugMenuList";
    static constexpr const char* kSwitchUIEntry = "UIの表示切り替え";

    // Hands the page to the debug menu (which keeps it in debug builds only).
    void AddDebugMenu();
    // Flips the stored switch, saves it at once and tells the scenes.
    void SwitchUI();

    float bgmVolume = 1;
};

}  // namespace App::Services
