/*
 * Checks how a config key gets its value: a local override wins over a remote value, which wins
 * over the default. Remote values come from two back-ends, Firebase after a fetch and
 * GameAnalytics once its SDK has started and a frame has run, both fed by one JSON file. Overrides
 * are kept as text in the preferences, and the debug menu pages read and write the same overrides.
 * Each test calls Start first, which writes that file, sets the debug flag and only then gets the
 * service.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/RunPreferences.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/base/debug-menu/UIDebugElements.h"
#include "orvenna/base/debug-menu/UIDebugMenu.h"
#include "orvenna/firebase/FirebaseRemoteConfigService.h"
#include "orvenna/remote-config/RemoteConfigService.h"
#include "platform/GameAnalyticsSdk.h"
#include "platform/StandInFaults.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using namespace Orvenna;
using namespace Orvenna::RemoteConfig;
using Base::Service::ServiceLocator;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using Firebase::RemoteConfig::FirebaseRemoteConfigService;

class RemoteConfigServiceTest : public ::testing::Test {
protected:
    void Start(const std::string& remote, bool debug = false) {
        // An empty text writes no file at all, which is not the same as a file without values.
        if (!remote.empty()) Testing::WriteText(folder.Path() / "remote.json", remote);
        Debug::SetDebugBuild(debug);
        service = ServiceLocator::Get<RemoteConfigService>();
    }
    bool Fetch() {
        auto task = ServiceLocator::Get<FirebaseRemoteConfigService>()->FetchAsync();
        // A fetch completes only as frames pass, so up to ten are run before the result is read.
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) run.Rig().Frame();
        return task.Result();
    }
    // The debug menu's objects of that name, depth first.
    static void Collect(Engine::SceneObject& at, const std::string& name,
                        std::vector<Engine::SceneObject*>& found) {
        // A destroyed object may still hang in the tree, so it is skipped; otherwise a closed
        // message box could be taken for the current one.
        if (at.Name() == name && !at.IsDestroyed()) found.push_back(&at);
        for (const auto& child : at.Children()) Collect(*child, name, found);
    }
    // The walk adds a parent before its children and siblings in order, so the last match is the
    // one added latest among siblings; null when there is none.
    Engine::SceneObject* Last(const std::string& name) {
        std::vector<Engine::SceneObject*> found;
        Collect(ServiceLocator::Get<Base::DebugMenu::DebugMenuService>()->Owner(), name, found);
        return found.empty() ? nullptr : found.back();
    }
    // The text of the message box shown last.
    std::string Message() {
        // Gives the box time to be built after the click that asked for it; with no box the result
        // is an empty text.
        run.Rig().RunFor(0.3);
        Engine::SceneObject* box = Last("MessageBox");
        if (!box) return {};
        return box->GetComponent<Base::DebugMenu::UIDebugMessageBox>()
            ->MessageText->Text()
            .GetText();
    }
    // Presses and releases at the object's centre, with a frame between so that the two are seen
    // as separate events. The object must have a LayoutRect transform, as the reference cast
    // throws for any other.
    void TapAt(Engine::SceneObject& object) {
        const glm::vec2 at =
            dynamic_cast<Engine::LayoutRect&>(object.GetTransform()).WorldRect().Center();
        Engine::Input::Current().QueuePointer(0, Engine::PointerAction::Down, at);
        run.Rig().Frame();
        Engine::Input::Current().QueuePointer(0, Engine::PointerAction::Up, at);
        run.Rig().Frames(2);
    }
    bool LogHas(const std::string& text) {
        for (const auto& line : run.Rig().Lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path()};
    // Null until Start has run.
    RemoteConfigService* service = nullptr;
};

// The values are chosen to differ from the defaults: AdInterval is 45 against 30, and AdIntervalRV
// is 99 but may not be used. Big is 2^32 + 1, too large for 32 bits.
const std::string kRemote =
    R"({"firebase":{"MinVersionAnd":"9","Big":"4294967297"},
        "gameAnalytics":{"AdInterval":"45","AdIntervalRV":"99","BlockOffline":"false"}})";

}  // namespace

TEST_F(RemoteConfigServiceTest, OverrideBeatsRemoteWhichBeatsDefault) {
    Start(kRemote);
    // Before the back-ends have data every key reads its default.
    EXPECT_EQ(service->GetInt("AdInterval"), 30);
    EXPECT_EQ(service->GetString("MinVersionAnd"), "0");
    EXPECT_TRUE(LogHas("GetData: GetString key=MinVersionAnd, value=0 (default), useRemote=True"));

    run.Rig().Frame();  // GameAnalytics has its configurations once started and a frame on
    EXPECT_EQ(service->GetInt("AdInterval"), 30);  // not started before the consent answer
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(service->GetString("MinVersionAnd"), "9");
    EXPECT_TRUE(LogHas("GetData: GetString key=MinVersionAnd, value=9, useRemote=True"));
    // The fetched data has no FBAbTestId, so the key keeps its default even after a successful
    // fetch.
    EXPECT_EQ(service->GetInt("FBAbTestId"), 0);

    // The GameAnalytics SDK is not running, so this 45 can come only from the override; removing
    // it brings back 30.
    service->SetInt("AdInterval", 45);
    EXPECT_EQ(service->GetInt("AdInterval"), 45);
    EXPECT_EQ(Engine::RunPreferences().GetString("Orvenna.RemoteConfig.Local.AdInterval"), "45");
    service->RemoveLocalEntry("AdInterval");
    EXPECT_EQ(service->GetInt("AdInterval"), 30);

    service->SetBool("TestBool", true);
    EXPECT_EQ(Engine::RunPreferences().GetString("Orvenna.RemoteConfig.Local.TestBool"), "True");
    EXPECT_TRUE(service->GetBool("TestBool"));
    // An empty text is a real override, not a removal: the key stays in the local list, reads as
    // an empty string and gives 0 as a number.
    service->SetString("TestInt", "");
    EXPECT_EQ(service->GetInt("TestInt"), 0);
    EXPECT_EQ(service->GetString("TestInt"), "");
    EXPECT_THAT(service->Repository().LocalEntryKeys(), ElementsAre("TestBool", "TestInt"));
    service->RemoveLocalEntries();
    EXPECT_FALSE(service->GetBool("TestBool"));

    // These are the keys the service defines. Big, which only the remote file has, is not added to
    // them by the fetch.
    EXPECT_THAT(service->Repository().Keys(),
                ElementsAre("MinVersionIOS", "MinVersionAnd", "FBAbTestId", "GARemoteFlag",
                            "AdInterval", "AdIntervalRV", "BlockOffline", "TestBool", "TestInt",
                            "TestString", "StageOrder"));
}

TEST_F(RemoteConfigServiceTest, GameAnalyticsValuesOnlyForKeysThatMayUseThem) {
    Start(kRemote);
    // The analytics adapter starts the SDK on the consent answer; here the back-end's SDK is
    // started directly, as that adapter would.
    Platform::RunGameAnalyticsSdk().Initialize();
    run.Rig().Frame();
    EXPECT_EQ(service->GetInt("AdInterval"), 45);
    EXPECT_EQ(service->GetInt("AdIntervalRV"), 30);
    // The remote file says false, yet the key reads true, since like AdIntervalRV it may not use
    // the remote value.
    EXPECT_TRUE(service->GetBool("BlockOffline"));
    // Switching remote data off takes effect on the next read, although the SDK still holds 45.
    service->SetUseRemoteData(false);
    EXPECT_EQ(service->GetInt("AdInterval"), 30);
}

TEST_F(RemoteConfigServiceTest, BadTextsAndUnknownKeys) {
    Start(R"({"gameAnalytics":{"AdInterval":"soon"}})");
    Platform::RunGameAnalyticsSdk().Initialize();
    run.Rig().Frame();
    // A remote text that is no number is passed over with a log line and the default is used.
    EXPECT_EQ(service->GetInt("AdInterval"), 30);
    EXPECT_TRUE(LogHas("\"AdInterval\" does not parse"));
    // A number must parse as a whole: 12x gives 0, not 12.
    service->SetString("TestInt", "12x");
    EXPECT_EQ(service->GetInt("TestInt"), 0);

    // Caught by hand instead of with EXPECT_THROW, because the message has to be checked too.
    try {
        service->GetInt("Unknown");
        ADD_FAILURE() << "no exception";
    } catch (const OVRemoteConfigException& error) {
        EXPECT_THAT(Engine::MessageOf(error),
                    HasSubstr("Remote Config Key (Unknown) does not exist."));
    }
    EXPECT_THROW(service->SetInt("Unknown", 1), OVRemoteConfigException);
    // The key is checked before anything is written, so a failed set leaves no entry behind.
    EXPECT_FALSE(Engine::RunPreferences().HasKey("Orvenna.RemoteConfig.Local.Unknown"));
}

TEST_F(RemoteConfigServiceTest, FirebaseFetchFailuresKeepDefaultsAndReplayEveryFetch) {
    Start(kRemote);
    auto& firebase = *ServiceLocator::Get<FirebaseRemoteConfigService>();
    Platform::RunStandInFaults().remoteConfigFetch = true;
    // A failed fetch is reported as false, not as an exception, and the values stay at their
    // defaults.
    EXPECT_FALSE(Fetch());
    EXPECT_EQ(service->GetString("MinVersionAnd"), "0");
    Platform::RunStandInFaults().remoteConfigFetch = false;
    ASSERT_TRUE(Fetch());
    ASSERT_TRUE(Fetch());
    // 4294967297 is 2^32 + 1, so dropping all but the low 32 bits leaves 1.
    EXPECT_EQ(firebase.GetInt("Big", 0), 1);  // the low 32 bits
    std::vector<std::string> keys;
    // Subscribes only after both fetches are done. The two keys arrive twice, so past fetches are
    // replayed in full to a late subscriber and not merged by key.
    firebase.OnFetchedAsObservable()
        .Subscribe([&keys](const auto& p) { keys.push_back(p->Key()); })
        .AddTo(firebase);
    EXPECT_THAT(keys, ElementsAre("MinVersionAnd", "Big", "MinVersionAnd", "Big"));

    firebase.UseRemoteData = false;
    EXPECT_FALSE(Fetch());
    EXPECT_TRUE(LogHas("UseRemoteData is set false, so Fetch is ignored."));
    // The 9 fetched earlier no longer counts once the back-end's remote data is off; the key is
    // back at its default.
    EXPECT_EQ(service->GetString("MinVersionAnd"), "0");
}

TEST_F(RemoteConfigServiceTest, DebugPagesShowSourcesAndWriteOverrides) {
    Start(kRemote, true);  // the GameAnalytics values count only once its SDK is up, at the end
    auto& menus = *ServiceLocator::Get<Base::DebugMenu::DebugMenuService>();
    auto names = menus.GetDebugMenuNames();
    EXPECT_THAT(names, Contains("[Package] Remote Config"));
    EXPECT_THAT(names, Contains("[Package] Local Config"));
    // Finds a page by its place in the list of names, read anew each time. The name must exist:
    // for a missing one the index would equal the list's size, past the last page.
    auto page = [&](const std::string& name) {
        const auto all = menus.GetDebugMenuNames();
        const int index = static_cast<int>(std::find(all.begin(), all.end(), name) - all.begin());
        return menus.GetDebugMenuItems(index);
    };
    // Activates the entries with this exact name; a name that is not on the page does nothing, and
    // the check after it has to notice.
    auto click = [&](const std::string& pageName, const std::string& item) {
        for (auto& entry : *page(pageName)) {
            if (entry->Name() == item) entry->Activate(false);
        }
    };
    click("[Package] Local Config", "Show Local Configs");
    const std::string local = Message();
    EXPECT_THAT(local, HasSubstr("No Local Entries"));
    EXPECT_THAT(local, HasSubstr("<b><<Local Entries (prefs.json)>></b>\n\n"));

    click("[Package] Local Config", "Write AdInterval");
    run.Rig().RunFor(0.3);
    Engine::SceneObject* box = Last("InputFieldBox");
    ASSERT_NE(box, nullptr);
    auto& fields = *box->GetComponent<Base::DebugMenu::UIDebugInputFieldBox>();
    // The field must be tapped first, so that it has the focus when the queued text arrives.
    TapAt(fields.InputField->Owner());
    Engine::Input::Current().QueueText("45");
    run.Rig().Frames(2);
    TapAt(fields.SubmitButton->Owner());
    EXPECT_EQ(service->GetInt("AdInterval"), 45);
    click("[Package] Remote Config", "Show Configs");
    const std::string summary = Message();
    // A summary line shows the default, then the value in force. Here 30 becomes 45 in green,
    // because it comes from the override just typed in.
    EXPECT_THAT(summary,
                HasSubstr("<b>AdInterval</b>\n<color=gray>(GameAnalytics, useRemote)</color>\n30 "
                          "-> <color=green>45</color>\n\n\n"));
    // This key has no override and may not use remote data, so both sides are 30 and no colour is
    // set.
    EXPECT_THAT(summary,
                HasSubstr("<b>AdIntervalRV</b>\n<color=gray>(GameAnalytics, useLocal)</color>\n30 "
                          "-> 30\n\n\n"));
    click("[Package] Local Config", "Clear Local Configs");
    click("[Package] Remote Config", "Show AdInterval");
    // Clearing through the menu removed the typed 45, so the single-key page shows the default
    // again.
    EXPECT_EQ(Message(), "30");

    // A remote value that differs from the default is red; one the key may not use is not shown.
    Platform::RunGameAnalyticsSdk().Initialize();
    run.Rig().Frame();
    click("[Package] Remote Config", "Show Configs");
    const std::string remote = Message();
    EXPECT_THAT(remote, HasSubstr("<b>AdInterval</b>\n<color=gray>(GameAnalytics, useRemote)"
                                  "</color>\n30 -> <color=red>45</color>\n\n\n"));
    // The SDK now holds 99 for this key, but the page shows the value in force, which is still 30.
    EXPECT_THAT(remote, HasSubstr("<b>AdIntervalRV</b>\n<color=gray>(GameAnalytics, useLocal)"
                                  "</color>\n30 -> 30\n\n\n"));
}
