/*
 * Checks that a debug menu entry can hide and show the UI, and that the choice is stored and
 * picked up by UI created later. ChooseSwitch plays the user: it finds the page, activates its
 * entry and returns the stored preference. SwitchedUi is the group whose alphas show the effect.
 * The debug build flag has to be set before the menu is added and the UI is created, because both
 * the page and the UI's subscription depend on it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/common/Const.h"
#include "app/common/debug/DebugEventDispatcher.h"
#include "app/services/DebugService.h"
#include "app/views/SwitchUI.h"
#include "engine/core/Preferences.h"
#include "engine/scene/RunPreferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using Orvenna::Base::DebugMenu::DebugMenuService;
using Orvenna::Base::Service::ServiceLocator;

namespace {

// A UI group with a canvas group on itself and one on a child.
struct SwitchedUi {
    Engine::CanvasGroup* top = nullptr;
    Engine::CanvasGroup* inner = nullptr;
    SwitchedUi() {
        Engine::SceneObject& root = Engine::SceneObject::Create("Hud");
        // The root stays inactive while it is put together, so that SwitchUI becomes active only
        // when both canvas groups are in place.
        root.SetActive(false);
        top = &root.AddComponent<Engine::CanvasGroup>();
        inner = &Engine::SceneObject::Create("Panel", &root.GetTransform())
                     .AddComponent<Engine::CanvasGroup>();
        root.AddComponent<App::Views::SwitchUI>();
        root.SetActive(true);
    }
    // Both groups have to agree: if only one has changed, the UI counts as neither shown nor
    // hidden.
    bool Shown() const { return top->alpha == 1 && inner->alpha == 1; }
    bool Hidden() const { return top->alpha == 0 && inner->alpha == 0; }
};

// Returns the preference after the switch, 1 for shown and 0 for hidden, or -1 if the page is
// absent or doesn't hold exactly one entry. With nothing stored the preference reads as 1, which
// is why a first switch gives 0.
int ChooseSwitch() {
    auto& menus = *ServiceLocator::Get<DebugMenuService>();
    const auto names = menus.GetDebugMenuNames();
    const auto at = std::find(names.begin(), names.end(), App::Services::DebugService::kMenuName);
    if (at == names.end()) return -1;
    auto* items = menus.GetDebugMenuItems(static_cast<int>(at - names.begin()));
    if (!items || items->size() != 1) return -1;
    EXPECT_EQ(items->front()->Name(), App::Services::DebugService::kSwitchUIEntry);
    items->front()->Activate(false);
    return Engine::RunPreferences().GetInt(App::Common::Const::UI_ACTIVE_PREFS, 1);
}

TEST(SwitchUITest, TheDebugPagesEntryHidesAndShowsTheUiAndRemembers) {
    // Declared before the run, so the folder is removed only after the run that uses it has ended.
    Testing::TemporaryFolder data;
    Testing::FrameworkRun run(data.Path());
    Orvenna::Debug::SetDebugBuild(true);
    ServiceLocator::Get<App::Services::DebugService>()->AddDebugMenu();
    SwitchedUi ui;
    run.Rig().Frame();
    ASSERT_TRUE(ui.Shown());
    EXPECT_EQ(ChooseSwitch(), 0);
    EXPECT_TRUE(ui.Hidden());
    EXPECT_EQ(ChooseSwitch(), 1);
    EXPECT_TRUE(ui.Shown());

    // The third switch stores 0 again, this time before the next group exists, so that group can't
    // learn of it from the event and has to read the preference.
    ChooseSwitch();
    SwitchedUi later;  // a group that comes after: hidden from its start
    run.Rig().Frame();
    EXPECT_TRUE(later.Hidden());
}

TEST(SwitchUITest, OutsideDebugBuildsThereIsNoPageButAStoredChoiceHolds) {
    Testing::TemporaryFolder data;
    Testing::FrameworkRun run(data.Path());
    Orvenna::Debug::SetDebugBuild(false);
    ServiceLocator::Get<App::Services::DebugService>()->AddDebugMenu();
    EXPECT_EQ(ChooseSwitch(), -1) << "no page";

    SwitchedUi shown;
    run.Rig().Frame();
    // With no page to choose from, the event is sent by hand, to show that the UI itself doesn't
    // listen.
    App::Common::Debug::DebugEventDispatcher::Instance().ReceivedEvent(
        App::Common::Debug::DebugEventType::SWITCH_UI);
    EXPECT_TRUE(shown.Shown()) << "no subscription outside debug builds";

    // Writes the preference directly, as an earlier debug session would have left it; it is
    // honoured although switching is not available here.
    Engine::RunPreferences().SetInt(App::Common::Const::UI_ACTIVE_PREFS, 0);
    SwitchedUi hidden;
    run.Rig().Frame();
    EXPECT_TRUE(hidden.Hidden());
}

}  // namespace
