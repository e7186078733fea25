/*
 * Tests the debug menu pages that the framework adds: the dialog browser, the ads switches and the
 * remote-data switch. The fixture turns on the debug build and registers an address table made
 * from the dialog master, and Build then creates the pages from that state. Tests find a page by
 * its menu name and press its items through Activate, as the menu would. What follows is checked
 * in the UI canvas, in the back-end or in the stored preferences.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/async/Tasks.h"
#include "engine/core/Log.h"
#include "engine/scene/RunPreferences.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/firebase/FirebaseRemoteConfigService.h"
#include "orvenna/game-framework/AddressTableRegistry.h"
#include "orvenna/game-framework/GFAddressRegistryService.h"
#include "orvenna/game-framework/GFDebugService.h"
#include "orvenna/game-framework/GFSpriteAtlasService.h"
#include "orvenna/view/ui/Dialog.h"
#include "orvenna/view/ui/DialogService.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using Orvenna::Base::DebugMenu::DebugMenu;
using Orvenna::Base::DebugMenu::DebugMenuService;
using Orvenna::Base::Service::ServiceLocator;
using Orvenna::GameFramework::GFDebugService;
using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

class DebugPagesTest : public Testing::LocalizedDialogFixture {
protected:
    DebugPagesTest() {
        // Has to be set before Build, because a release build creates no pages.
        Orvenna::Debug::SetDebugBuild(true);
        // The title's table as the game registers it: each dialog's template address to the
        // dialog's name, after an unrelated asset.
        table_ = {{"Audio/Click", "Click"}};
        const auto master = nlohmann::json::parse(Testing::TemporaryFolder::ReadFile(
            Testing::LocalizeRun::BuildFolder() / "assets/Dialog/DialogMaster.json"));
        // The names keep the order of the master, which the browser test compares with the order
        // of its entries. A missing key throws here, so a malformed master fails the test at once.
        for (const auto& entry : master.at("dialogs")) {
            masterNames_.push_back(entry.at("dialogName"));
            table_[entry.at("Asset")] = entry.at("dialogName");
        }
        // The lambda needs no capture because table_ is static. It returns a reference, so the
        // registry reads the table itself.
        Orvenna::GameFramework::AddressTableRegistry::Register(
            Orvenna::GameFramework::AddressTableRegistry::kAppAddressTable,
            []() -> const Orvenna::GameFramework::AddressTableRegistry::Table& { return table_; });
    }
    DebugMenuService& Menus() { return *ServiceLocator::Get<DebugMenuService>(); }
    GFDebugService& Pages() { return *ServiceLocator::Get<GFDebugService>(); }
    // Names and item lists share one index, so the position of the name selects the list. Returns
    // null when no page has that name, and the first one when several do.
    std::vector<std::shared_ptr<DebugMenu::IItem>>* Page(const std::string& name) {
        const auto names = Menus().GetDebugMenuNames();
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
            if (names[i] == name) return Menus().GetDebugMenuItems(i);
        return nullptr;
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void Build() {
        auto task = Pages().InitailzieAsync();
        Await(task);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }
    // Counts duplicates, which Page would hide by stopping at the first match.
    int Count(const std::string& name) {
        const auto names = Menus().GetDebugMenuNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    // Static: the registry outlives the test.
    static inline Orvenna::GameFramework::AddressTableRegistry::Table table_;
    std::vector<std::string> masterNames_;
};

// Every dialog of the master is listed in the browser; pressing its entry opens it in the
// scene's UI canvas without an error, and it is gone shortly after it closes.
TEST_F(DebugPagesTest, BrowserOpensEveryDialogOfTheMaster) {
    UseLanguage("en");
    // The framework's atlases at their package addresses, as the title's set-up has them before
    // any dialog.
    auto& atlases = *ServiceLocator::Get<Orvenna::GameFramework::GFSpriteAtlasService>();
    auto started = atlases.InitializeAsync();
    Await(started);
    ServiceLocator::Get<Orvenna::GameFramework::GFAddressRegistryService>()->Initialize();
    auto preloaded = atlases.PreloadAtlasesAsync();
    Await(preloaded);
    ASSERT_TRUE(preloaded.IsCompletedSuccessfully());
    Build();
    auto* entries = Page(GFDebugService::kDialogMenuName);
    ASSERT_NE(entries, nullptr);
    std::vector<std::string> listed;
    for (const auto& item : *entries) listed.push_back(item->Name());
    // Compares order and number as well as names, so a missing, doubled or misplaced entry fails.
    EXPECT_EQ(listed, masterNames_);
    EXPECT_THAT(listed, Contains("AgreementDialog"));

    std::vector<std::string> failures;
    // Activate returns no task to the test, so a failure inside the opening dialog would otherwise
    // pass unnoticed. This listener and the log listener below both write to the local vector,
    // which therefore has to outlive them.
    const int unobserved = Engine::Tasks::UnobservedException().Subscribe(
        [&](std::exception_ptr error) { failures.push_back(Engine::DescribeException(error)); });
    // Warnings and plain messages are let through; only errors, asserts and exceptions count as
    // failures.
    const int logged = Engine::Log::AddListener([&](Engine::LogType type, std::string_view text) {
        if (type == Engine::LogType::Error || type == Engine::LogType::Assert ||
            type == Engine::LogType::Exception)
            failures.emplace_back(text);
    });
    int iconDialogs = 0;
    for (const auto& item : *entries) {
        SCOPED_TRACE(item->Name());
        // Taken before the entry is pressed, so the check after closing proves that the dialog's
        // object has left the canvas and not just become invisible.
        const size_t before = rootCanvas->Owner().Children().size();
        item->Activate(false);
        RunFor(1);
        Orvenna::View::UI::Dialog* opened = nullptr;
        // The menu gives back no dialog, so it is looked up among the children of the canvas.
        // Those already destroyed are skipped, as they can still be in the list.
        for (const auto& child : rootCanvas->Owner().Children())
            if (auto* dialog = child->GetComponent<Orvenna::View::UI::Dialog>();
                dialog && !child->IsDestroyed())
                opened = dialog;
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->IsShowing());
        // Only some dialogs show the application icon. For those, the loader must hold the address
        // from the registry, which shows that the browser prepares a dialog as the game does.
        if (dynamic_cast<Orvenna::View::IAppIconTextureApplier*>(opened)) {
            auto* icon =
                dynamic_cast<Orvenna::View::IIconTextureLoader*>(opened->AssetsLoader().get());
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->IconTextureAddress(),
                      ServiceLocator::Get<Orvenna::GameFramework::GFAddressRegistryService>()
                          ->AppIconTextureAddress());
            ++iconDialogs;
        }
        Shot("dialog-" + item->Name());
        opened->Close();
        RunFor(1);
        EXPECT_EQ(rootCanvas->Owner().Children().size(), before);
    }
    Engine::Tasks::UnobservedException().Unsubscribe(unobserved);
    Engine::Log::RemoveListener(logged);
    EXPECT_THAT(failures, IsEmpty());
    // Without this, the icon checks could be skipped for every dialog and the test would still
    // pass.
    EXPECT_GT(iconDialogs, 0);
}

// A second build adds no page twice; the switches keep their keys and defaults.
TEST_F(DebugPagesTest, PagesAreBuiltOnceWithTheirSwitches) {
    Build();
    Build();
    EXPECT_EQ(Count(GFDebugService::kDialogMenuName), 1);
    EXPECT_EQ(Count(GFDebugService::kRemoteConfigMenuName), 1);
    EXPECT_EQ(Count(GFDebugService::kAdsMenuName), 1);
    auto* ads = Page(GFDebugService::kAdsMenuName);
    ASSERT_NE(ads, nullptr);
    // The three switches come first, in the order of the list below, and two further items follow.
    // The loop relies on these positions.
    ASSERT_EQ(ads->size(), 5u);
    const std::vector<std::pair<std::string, std::string>> switches = {
        {"Remove Ads", "remove_ads"},
        {"Never Ready Ads", "never_ready_ads"},
        {"Fail Show Ads", "fail_show_ads"}};
    for (size_t i = 0; i < switches.size(); ++i) {
        auto* toggle = dynamic_cast<DebugMenu::ToggleItem*>((*ads)[i].get());
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->Name(), switches[i].first);
        // The key is the short form. In the preferences it carries a prefix, as in
        // "orvenna_debug_use_remote_data" for the remote switch.
        EXPECT_EQ(toggle->GetDebugConfigData()->Key(), switches[i].second);
        EXPECT_FALSE(toggle->IsOn());
    }
    auto* remote = Page(GFDebugService::kRemoteConfigMenuName);
    ASSERT_NE(remote, nullptr);
    auto* useRemote = dynamic_cast<DebugMenu::ToggleItem*>((*remote)[0].get());
    ASSERT_NE(useRemote, nullptr);
    // Unlike the ads switches, this one starts on.
    EXPECT_TRUE(useRemote->IsOn());
}

// The remote-data switch reaches the back-end only when changed in the menu, and is stored as 1
// or 0.
TEST_F(DebugPagesTest, RemoteDataSwitchReachesTheBackEndAndIsStored) {
    Build();
    auto* remote = Page(GFDebugService::kRemoteConfigMenuName);
    ASSERT_NE(remote, nullptr);
    auto& backEnd =
        *ServiceLocator::Get<Orvenna::Firebase::RemoteConfig::FirebaseRemoteConfigService>();
    const char* key = "orvenna_debug_use_remote_data";
    // The fallback of -1 can be told from a stored 0 or 1, so this proves that building the page
    // writes nothing.
    EXPECT_EQ(Engine::RunPreferences().GetInt(key, -1), -1);
    (*remote)[0]->Activate(false);
    // The switch starts on, so the first press has to turn it off to be a real change. The stored
    // value goes from absent to 0, and then to 1 with the second press.
    EXPECT_FALSE(backEnd.UseRemoteData);
    EXPECT_EQ(Engine::RunPreferences().GetInt(key, -1), 0);
    (*remote)[0]->Activate(true);
    EXPECT_TRUE(backEnd.UseRemoteData);
    EXPECT_EQ(Engine::RunPreferences().GetInt(key, -1), 1);
}

// Outside debug builds nothing is built, and a later call does nothing either.
TEST_F(DebugPagesTest, ReleaseBuildsGetNoPages) {
    // Undoes the fixture's setting before Build. Build still expects the task to complete
    // successfully, so doing nothing is not an error.
    Orvenna::Debug::SetDebugBuild(false);
    Build();
    EXPECT_FALSE(Pages().IsInitialized());
    EXPECT_EQ(Count(GFDebugService::kDialogMenuName), 0);
    EXPECT_EQ(Count(GFDebugService::kAdsMenuName), 0);
}

}  // namespace
