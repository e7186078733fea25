/*
 * Covers the debug switches, the pages and items of the debug menu, and the service that applies
 * the default page. Switch states go through DebugConfigService, which keeps saved ones in
 * RunPreferences and the rest in memory. The fixture sets the debug flag before it asks for a
 * service, and Restart starts a second run on the same folder to show what persists. A derived
 * fixture repeats the setup with the flag off.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reactive/MessageBroker.h"
#include "engine/scene/RunPreferences.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using namespace Orvenna::Base::DebugMenu;
using Orvenna::Base::Service::ServiceLocator;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Item = DebugMenu::Item;
using ToggleItem = DebugMenu::ToggleItem;

class DebugMenuTest : public ::testing::Test {
protected:
    // The body runs after the members are built but before a test asks for a service. The flag has
    // to be set this early because it can no longer change once read.
    explicit DebugMenuTest(bool debugBuild = true) { Orvenna::Debug::SetDebugBuild(debugBuild); }
    // Looked up on each call, so it still finds the current service after Restart has replaced the
    // run.
    DebugConfigService& Configs() { return *ServiceLocator::Get<DebugConfigService>(); }
    DebugMenuService& Menus() { return *ServiceLocator::Get<DebugMenuService>(); }
    // Switches are stored as 0 or 1, so -1 means that the key is absent.
    int Stored(const std::string& key) { return Engine::RunPreferences().GetInt(key, -1); }
    // Saving comes first so that the next run can read the values. The old run is reset before the
    // new one is built, as a plain assignment would construct the second while the first still
    // exists.
    void Restart() {
        Engine::RunPreferences().Save();
        run.reset();
        run = std::make_unique<Testing::FrameworkRun>(folder.Path());
    }

    Testing::TemporaryFolder folder;
    std::unique_ptr<Testing::FrameworkRun> run =
        std::make_unique<Testing::FrameworkRun>(folder.Path());
};

class ReleaseDebugMenuTest : public DebugMenuTest {
protected:
    ReleaseDebugMenuTest() : DebugMenuTest(false) {}
};

}  // namespace

TEST_F(DebugMenuTest, ASavedSwitchReadsItsDefaultUntilSetAndKeepsItAcrossRuns) {
    // The arguments are the key, the default state and whether the state is saved.
    const DebugConfigData saved("show_fps", true, true);
    EXPECT_EQ(saved.PreferenceKey(), "orvenna_debug_show_fps");
    EXPECT_TRUE(Configs().IsEnabled(saved));
    Configs().SetEnabled(saved, false);
    EXPECT_EQ(Stored("orvenna_debug_show_fps"), 0);
    Restart();
    // The default is true, so false can only have come from the store.
    EXPECT_FALSE(Configs().IsEnabled(saved));
    // Anything but 1 in the store reads off.
    Engine::RunPreferences().SetInt("orvenna_debug_show_fps", 2);
    EXPECT_FALSE(Configs().IsEnabled(saved));
}

TEST_F(DebugMenuTest, AnUnsavedSwitchHoldsForTheRunOnly) {
    const DebugConfigData unsaved("verbose");
    Configs().SetEnabled(unsaved, true);
    EXPECT_TRUE(Configs().IsEnabled(unsaved));
    EXPECT_EQ(Stored("orvenna_debug_verbose"), -1);
    Restart();
    EXPECT_FALSE(Configs().IsEnabled(unsaved));
}

TEST_F(DebugMenuTest, RecordsWithOneKeyShareOneState) {
    const DebugConfigData on("grid", true), off("grid", false);
    // Until the key is set, each record answers with its own default. Setting it through either
    // record gives the key one state that overrides both.
    EXPECT_TRUE(Configs().IsEnabled(on));
    EXPECT_FALSE(Configs().IsEnabled(off));
    Configs().SetEnabled(off, true);
    EXPECT_TRUE(Configs().IsEnabled(on));
    EXPECT_TRUE(Configs().IsEnabled(off));
}

TEST_F(DebugMenuTest, PagesSortByNameStablyInTextOrder) {
    // Without the service's own page, which it registers when it is made.
    Menus().DeleteDebugMenu("Debug");
    for (const char* name : {"Beta", "Alpha", "Beta", "apple", "Zeta"}) {
        Menus().AddDebugMenu(DebugMenu(name, {std::make_shared<Item>(name, [] {})}));
    }
    (*Menus().GetDebugMenuItems(2))[0]->SetName("first Beta");
    // Ordering by character code would put "apple" after "Zeta"; here case does not separate it
    // from "Alpha".
    EXPECT_THAT(Menus().GetDebugMenuNames(), ElementsAre("Alpha", "apple", "Beta", "Beta", "Zeta"));
    EXPECT_EQ((*Menus().GetDebugMenuItems(2))[0]->Name(), "first Beta");
    EXPECT_EQ((*Menus().GetDebugMenuItems(3))[0]->Name(), "Beta");

    // Five pages have indexes 0 to 4. An index past the end gives null, while a negative one
    // throws.
    EXPECT_EQ(Menus().GetDebugMenuItems(5), nullptr);
    EXPECT_EQ(Menus().GetDebugMenuItems(50), nullptr);
    EXPECT_THROW(Menus().GetDebugMenuItems(-1), Engine::ArgumentOutOfRangeException);
    // Deleting removes both pages of that name, and unlike sorting it respects case, so "zeta"
    // leaves "Zeta" in place.
    Menus().DeleteDebugMenu("Beta");
    Menus().DeleteDebugMenu("zeta");
    EXPECT_THAT(Menus().GetDebugMenuNames(), ElementsAre("Alpha", "apple", "Zeta"));
}

TEST_F(DebugMenuTest, AButtonRunsBothActionsThenClosesThePopups) {
    std::vector<std::string> steps;
    auto subscription = Engine::MessageBroker::Default().Receive<PopupCloseMessage>().Subscribe(
        [&](const PopupCloseMessage&) { steps.push_back("close"); });
    Item button(
        "Reset", [&] { steps.push_back("plain"); }, true);
    button.SetAction([&](DebugMenu::IItem& item) { steps.push_back("entry " + item.Name()); });
    button.Click();
    EXPECT_THAT(steps, ElementsAre("entry Reset", "plain", "close"));

    // A failing action ends the click there.
    steps.clear();
    // Replaces the earlier entry action. It runs first, so its exception stops both the plain
    // action and the close message.
    button.SetAction([](DebugMenu::IItem&) { throw Engine::InvalidOperationException("no"); });
    EXPECT_THROW(button.Click(), Engine::InvalidOperationException);
    EXPECT_THAT(steps, IsEmpty());
}

TEST_F(DebugMenuTest, ASwitchStoresItsStateBeforeItsActionRuns) {
    std::vector<std::string> seen;
    ToggleItem saved("Grid", DebugConfigData("grid", false, true), [&](DebugMenu::IItem& item) {
        // The cast is valid because the action receives the toggle itself. Reading the store
        // inside it shows that the value was written beforehand.
        seen.push_back(std::to_string(static_cast<ToggleItem&>(item).IsOn()) + " stored " +
                       std::to_string(Stored("orvenna_debug_grid")));
    });
    saved.Activate(true);
    saved.Activate(false);
    EXPECT_THAT(seen, ElementsAre("1 stored 1", "0 stored 0"));

    // Without a config record the state lives in the item and starts off; a null action is
    // accepted.
    ToggleItem plain("Local", std::nullopt, nullptr);
    EXPECT_FALSE(plain.IsOn());
    plain.Activate(true);
    EXPECT_TRUE(plain.IsOn());
}

TEST_F(DebugMenuTest, TheDefaultPageAppliesItsStoredSwitchesOneFrameLater) {
    // Written before the service is first requested, so the service finds it when it applies the
    // page.
    Engine::RunPreferences().SetInt("orvenna_debug_show_console", 1);
    DebugMenuService& menus = Menus();
    menus.Initialize();
    // A second call must not add the page again.
    menus.Initialize();
    ASSERT_THAT(menus.GetDebugMenuNames(), ElementsAre("Debug"));
    const auto& items = *menus.GetDebugMenuItems(0);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->Name(), "Show FPS");
    EXPECT_EQ(items[1]->Name(), "Show DebugConsole");
    EXPECT_FALSE(menus.IsDebugFPSShown());
    run->Rig().Frames(2);
    EXPECT_TRUE(menus.IsDebugFPSShown());  // on by default
    EXPECT_TRUE(menus.IsDebugConsoleShown());

    // Unlike the stored states, a switch flipped by hand takes effect without waiting for a frame.
    items[0]->Activate(false);
    EXPECT_FALSE(menus.IsDebugFPSShown());
    EXPECT_EQ(Stored("orvenna_debug_show_fps"), 0);
}

TEST_F(ReleaseDebugMenuTest, NoPageIsKept) {
    Menus().AddDebugMenu(DebugMenu("Alpha", {}));
    Menus().Initialize();
    EXPECT_THAT(Menus().GetDebugMenuNames(), IsEmpty());
    EXPECT_EQ(Menus().GetDebugMenuItems(0), nullptr);
    // Deleting a page that was never kept does nothing.
    Menus().DeleteDebugMenu("Alpha");
    EXPECT_THAT(Menus().GetDebugMenuNames(), IsEmpty());
}
