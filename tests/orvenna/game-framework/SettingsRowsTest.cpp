/*
 * Checks the settings rows against the services behind them: the switches, the language and
 * country rows, and the size rule for a dialog body. The switch tests work from kRows, a table
 * that pairs a row component with functions that read and seed its stored value. A Launch stands
 * for one start of the application; its destructor saves the preferences, and a later Launch over
 * the same folder is expected to find them. One Launch therefore has to end before the next one
 * begins.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/scene/RunPreferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/av/VibrationService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/presets/BGMSetting.h"
#include "orvenna/game-framework/presets/DialogBodyFitter.h"
#include "orvenna/game-framework/presets/LanguageSetting.h"
#include "orvenna/game-framework/presets/LocaleSetting.h"
#include "orvenna/game-framework/presets/PushNotificationSetting.h"
#include "orvenna/game-framework/presets/SESetting.h"
#include "orvenna/game-framework/presets/VibrationSetting.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/localize/LocaleService.h"
#include "orvenna/notification/LocalNotificationService.h"
#include "orvenna/settings/SettingsService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/LocalizeRun.h"

using namespace Orvenna::GameFramework::Presets;
using Orvenna::AV::AudioSettingsService;
using Orvenna::AV::VibrationSettingsService;
using Orvenna::Base::Service::ServiceLocator;
using Orvenna::Settings::SettingsKey;
using Orvenna::Settings::SettingsService;
using ::testing::ElementsAre;

namespace {

// What each switch row stores, and how to read it back and seed it.
struct RowKind {
    // The key that the row is expected to emit on a change; MakeRow also names the object after
    // it.
    const char* entryKey;
    // Hands the new row back as the common base, so a test can handle every kind without knowing
    // its class.
    SettingsToggleContent& (*add)(Engine::SceneObject&);
    // The stored value as the row reads it: on or off.
    bool (*stored)();
    void (*seed)(bool on);
};

// Converts the concrete row to a base reference. The instances for BGMSetting and SESetting thus
// have the same function type and fit the one add field of RowKind.
template <class Row>
SettingsToggleContent& Add(Engine::SceneObject& object) {
    return object.AddComponent<Row>();
}

// Tests below pick entries by position (0 for BGM, 1 for SE, 3 for PushNotifications), so a new
// kind belongs at the end. The two volume rows have no flag of their own: a volume above 0 reads
// as on, and seeding writes 0.4 or 0.
const RowKind kRows[] = {
    {"BGM", &Add<BGMSetting>,
     [] { return ServiceLocator::Get<AudioSettingsService>()->GetBGMVolume() > 0; },
     [](bool on) { ServiceLocator::Get<AudioSettingsService>()->SetBGMVolume(on ? 0.4f : 0); }},
    {"SE", &Add<SESetting>,
     [] { return ServiceLocator::Get<AudioSettingsService>()->GetSEVolume() > 0; },
     [](bool on) { ServiceLocator::Get<AudioSettingsService>()->SetSeVolume(on ? 0.4f : 0); }},
    {"Vibrate", &Add<VibrationSetting>,
     [] { return ServiceLocator::Get<VibrationSettingsService>()->IsVibrationEnabled(); },
     [](bool on) { ServiceLocator::Get<VibrationSettingsService>()->SetVibrationEnabled(on); }},
    {"PushNotifications", &Add<PushNotificationSetting>,
     [] {
         // The fallback of true makes an absent entry read as on, which is the start state the
         // test expects of every kind.
         return ServiceLocator::Get<SettingsService>()->Get<bool>(SettingsKey::NotificationEnabled,
                                                                  true);
     },
     [](bool on) {
         ServiceLocator::Get<SettingsService>()->Set<bool>(SettingsKey::NotificationEnabled, on);
     }},
};

// One launch of the application over a data folder, with the shipped switch template.
class SettingsRowsTest : public ::testing::Test {
protected:
    struct Launch {
        explicit Launch(const std::filesystem::path& folder) : run(folder) {
            run.UseShippedContent();
        }
        // A destructor's body runs before the members are destroyed, so the save happens while run
        // still exists.
        ~Launch() { Engine::RunPreferences().Save(); }

        // A row of the kind over a fresh copy of the switch, which starts on.
        SettingsToggleContent& MakeRow(const RowKind& kind) {
            Engine::SceneObject& object = Engine::SceneObject::Create(kind.entryKey);
            // The object stays inactive until the row has its button, so the row first becomes
            // active with the switch already attached. Activating it earlier would start a row
            // that has no switch to set.
            object.SetActive(false);
            SettingsToggleContent& row = kind.add(object);
            Engine::SceneObject& toggle = Engine::Instantiate("Toggle/ToggleButton");
            toggle.GetTransform().SetParent(&object.GetTransform());
            row.SetButton(toggle.GetComponent<Orvenna::View::UI::ToggleButton>());
            object.SetActive(true);
            return row;
        }

        // Left accessible because the picker test sets the device's country and language through
        // it once the launch exists.
        Testing::LocalizeRun run;
    };

    // GoogleTest builds a new fixture for each test, so the launches of one test share this folder
    // and those of different tests do not.
    Testing::TemporaryFolder folder;
};

}  // namespace

// Takes each kind through three launches. The first seeds off, toggles on, off, on, off and so
// leaves off stored; the second finds off and switches on; the third finds on. Off has to be
// carried over first, because on is also what an empty store answers.
TEST_F(SettingsRowsTest, EachSwitchShowsTheStoredStateAndStoresItsChangeAcrossALaunch) {
    for (const RowKind& kind : kRows) {
        SCOPED_TRACE(kind.entryKey);
        {
            // The braces end this launch, and so save it, before the next one opens the same
            // folder.
            Launch launch(folder.Path());
            EXPECT_TRUE(kind.stored()) << "on when nothing is stored";
            kind.seed(false);
            SettingsToggleContent& row = launch.MakeRow(kind);
            EXPECT_FALSE(row.Button()->IsOn()) << "the switch follows the stored off";
            std::vector<std::string> heard;
            // The list is declared before the subscription and so is destroyed after it, which
            // keeps the captured reference valid while the subscription lives.
            auto subscription = row.OnToggledAsObservable().Subscribe(
                [&heard](const std::string& key) { heard.push_back(key); });
            row.Button()->SetIsOn(true);
            EXPECT_TRUE(kind.stored()) << "switching on stores on at once";
            row.Button()->SetIsOn(false);
            row.Button()->SetIsOn(true);
            row.Button()->SetIsOn(false);
            EXPECT_FALSE(kind.stored());
            // Four changes give four keys. The seeded off is not among them, since the row was
            // complete before anyone subscribed.
            EXPECT_THAT(heard,
                        ElementsAre(kind.entryKey, kind.entryKey, kind.entryKey, kind.entryKey));
        }
        {
            Launch launch(folder.Path());
            EXPECT_FALSE(kind.stored()) << "the change outlives the launch";
            SettingsToggleContent& row = launch.MakeRow(kind);
            EXPECT_FALSE(row.Button()->IsOn()) << "the next launch shows it off";
            row.Button()->SetIsOn(true);
        }
        Launch launch(folder.Path());
        EXPECT_TRUE(kind.stored());
        EXPECT_TRUE(launch.MakeRow(kind).Button()->IsOn());
    }
}

// A switch keeps no memory of the earlier volume: 0.3 shows as on, becomes 0 when switched off and
// returns as 1.0, not as 0.3.
TEST_F(SettingsRowsTest, AVolumeSwitchStoresFullVolumeOrSilenceWhateverTheVolumeWas) {
    Launch launch(folder.Path());
    auto& audio = *ServiceLocator::Get<AudioSettingsService>();
    audio.SetBGMVolume(0.3f);
    // A volume this close to 0 pins the comparison as strictly above 0, with no threshold or
    // rounding.
    audio.SetSeVolume(0.0001f);
    SettingsToggleContent& music = launch.MakeRow(kRows[0]);
    SettingsToggleContent& effects = launch.MakeRow(kRows[1]);
    EXPECT_TRUE(music.Button()->IsOn()) << "any volume above 0 shows on";
    EXPECT_TRUE(effects.Button()->IsOn());
    // Has to come before the first toggle: giving the switch its first state must not write 1.0
    // over the stored 0.3.
    EXPECT_FLOAT_EQ(audio.GetBGMVolume(), 0.3f) << "showing the row stores nothing";
    music.Button()->SetIsOn(false);
    effects.Button()->SetIsOn(false);
    EXPECT_EQ(audio.GetBGMVolume(), 0.0f);
    EXPECT_EQ(audio.GetSEVolume(), 0.0f);
    music.Button()->SetIsOn(true);
    EXPECT_EQ(audio.GetBGMVolume(), 1.0f);
}

TEST_F(SettingsRowsTest, TheNotificationSwitchTellsTheNotificationService) {
    Launch launch(folder.Path());
    SettingsToggleContent& row = launch.MakeRow(kRows[3]);
    auto& notifications = *ServiceLocator::Get<Orvenna::Notification::NotificationService>();
    // Must hold first, or switching off would change nothing and the next check would prove
    // nothing.
    ASSERT_TRUE(notifications.IsNotificationEnabledForApp());
    row.Button()->SetIsOn(false);
    EXPECT_FALSE(notifications.IsNotificationEnabledForApp());
    row.Button()->SetIsOn(true);
    EXPECT_TRUE(notifications.IsNotificationEnabledForApp());
}

TEST(DialogBodyFitterTest, TheBodyTakesTheContentSizeUpToTheScreenShareAndTheMaximum) {
    struct Case {
        glm::vec2 content, screen;
        float scale;
        ScreenOrientation orientation;
        glm::vec2 expected;
    };
    // Each side is the smallest of the content, 0.8 of the screen divided by the scale, and a
    // maximum for the orientation. In the first case the width is 0.8 * 1080 = 864, while 0.8 *
    // 1920 = 1536 is cut to 1500. Scale 2 halves the screen first: 540 * 0.8 = 432 and 960 * 0.8 =
    // 768. Upside-down portrait is expected to stop at 900 high, as the landscape cases do, and
    // not at 1500.
    const Case cases[] = {
        {{1000, 1600}, {1080, 1920}, 1, ScreenOrientation::Portrait, {864, 1500}},
        {{500, 600}, {1080, 1920}, 1, ScreenOrientation::Portrait, {500, 600}},
        {{1000, 1600}, {1080, 1920}, 2, ScreenOrientation::Portrait, {432, 768}},
        {{2000, 2000}, {1080, 1920}, 1, ScreenOrientation::PortraitUpsideDown, {864, 900}},
        {{2000, 2000}, {1920, 1080}, 1, ScreenOrientation::LandscapeLeft, {1400, 864}},
        {{2000, 2000}, {3000, 3000}, 1, ScreenOrientation::LandscapeRight, {1400, 900}},
    };
    for (const Case& c : cases) {
        const glm::vec2 size =
            DialogBodyFitter::FitSize(c.content, c.screen, c.scale, c.orientation, {});
        EXPECT_FLOAT_EQ(size.x, c.expected.x) << c.content.x << " " << c.screen.x;
        EXPECT_FLOAT_EQ(size.y, c.expected.y) << c.content.y << " " << c.screen.y;
    }
}

// The two picker rows show what the pickers stored, in this launch and the next; until then the
// device's own language and country.
TEST_F(SettingsRowsTest, ThePickerRowsShowTheStoredChoiceInTheNextLaunch) {
    // Makes a new row on every call, so it reads what a row shows when it is created, not whether
    // an existing one follows a change. A missing sprite becomes "none", which fails the
    // comparison without dereferencing null.
    auto flag = [] {
        Engine::SceneObject& object = Engine::Instantiate("Dialog/Settings/LocaleRow");
        const Engine::Sprite* sprite =
            object.GetComponent<LocaleSetting>()->CurrentLocale()->ActiveSprite();
        return sprite ? sprite->name : std::string("none");
    };
    auto language = [] {
        Engine::SceneObject& object = Engine::Instantiate("Dialog/Settings/LanguageRow");
        return object.GetComponent<LanguageSetting>()->CurrentLanguage()->text;
    };
    // Both launches get the same device values, so KR and Korean in the second one can come only
    // from what the first one stored.
    auto device = [](Launch& launch) {
        launch.run.device.country = "FR";
        launch.run.device.language = "ja";
    };
    {
        Launch launch(folder.Path());
        device(launch);
        EXPECT_EQ(flag(), "FR_m");
        EXPECT_EQ(language(), "日本語");
        ServiceLocator::Get<Orvenna::Localize::LocaleService>()->SetLocale("KR");
        ServiceLocator::Get<Orvenna::Localize::LanguageService>()->SetLanguage(
            Orvenna::Localize::LanguageType::KOREAN);
        EXPECT_EQ(flag(), "KR_m");
        EXPECT_EQ(language(), "한국어");
    }
    Launch launch(folder.Path());
    device(launch);
    EXPECT_EQ(flag(), "KR_m") << "the choice outlives the launch";
    EXPECT_EQ(language(), "한국어");
}
