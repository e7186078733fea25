#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "launcher/Application.h"
#include "launcher/DesktopControls.h"
#include "orvenna/base/debug-menu/UIDebugMenu.h"
#include "support/engine/TemporaryFolder.h"

namespace {

// F1 on the desktop, through the whole application: the debug menu opens in a debug build, and
// a build without the flag has no debug interface at all.
int MenusAfterF1(bool debugBuild) {
    Testing::TemporaryFolder data, content;
    content.Write("Scenes/Bootstrap.json", R"({"objects": [{"name": "Only"}]})");
    Launcher::Options options;
    options.dataDir = data.Path();
    options.assets = {content.Path()};
    options.debugBuild = debugBuild;
    Engine::SimulatedClock clock;
    Launcher::Application application(options, clock);
    Launcher::DesktopControls controls;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(1.0 / 60);
            application.Frame();
        }
    };
    frames(2);
    controls.OnKey(Engine::Key::F1, true);
    controls.OnKey(Engine::Key::F1, false);
    frames(20);
    std::vector<Orvenna::Base::DebugMenu::UIDebugMenu*> menus;
    // Debug elements live under the service's object, which survives scene changes.
    for (const auto& root : application.Runtime().Scenes().PersistentScene().RootObjects())
        root->GetComponentsInChildren<Orvenna::Base::DebugMenu::UIDebugMenu>(menus, true);
    return static_cast<int>(menus.size());
}

TEST(DebugMenuGestureTest, F1OpensTheMenuOnlyInADebugBuild) {
    EXPECT_EQ(MenusAfterF1(true), 1);
    EXPECT_EQ(MenusAfterF1(false), 0);
}

}  // namespace
