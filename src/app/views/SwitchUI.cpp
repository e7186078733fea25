/*
 * Turns a flag into the alpha of the canvas groups under its object. Start takes the flag from the
 * preferences; after that a SWITCH_UI event inverts the copy held here without reading them again.
 */
#include "app/views/SwitchUI.h"

#include <vector>

#include "app/common/Const.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Preferences.h"
#include "engine/scene/RunPreferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace App::Views {

void SwitchUI::Start() {
    // Nothing stored counts as shown, and the groups then keep the alpha the scene gave them.
    if (Engine::RunPreferences().GetInt(Common::Const::UI_ACTIVE_PREFS, 1) == 0) {
        active_ = false;
        ChangeColor();
    }
}

void SwitchUI::OnReceivedEvent(Common::Debug::DebugEventType type) {
    if (type != Common::Debug::DebugEventType::SWITCH_UI) return;
    active_ = !active_;
    ChangeColor();
}

void SwitchUI::ChangeColor() {
    std::vector<Engine::CanvasGroup*> groups;
    Owner().GetComponentsInChildren<Engine::CanvasGroup>(groups);
    for (Engine::CanvasGroup* group : groups) group->SetAlpha(active_ ? 1.0f : 0.0f);
}

}  // namespace App::Views

ENGINE_REGISTER_COMPONENT(App::Views::SwitchUI);
