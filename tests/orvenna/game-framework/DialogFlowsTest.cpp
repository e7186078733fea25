/*
 * Tests the flows of the dialog service: consent, quitting, plain messages, the update check and
 * the ad-free flow. Each test starts a flow, runs the frames it needs, and then looks for the open
 * dialog and at the state of the task. The flows differ in what their task waits for: the consent
 * flow lasts until its dialogs are answered and closed, while the quit and message flows are
 * complete once their dialog is up. The footer list in the title settings matters here too,
 * because it decides whether a refused consent is followed by a notice.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/RunTitleSettings.h"
#include "engine/scene/Runtime.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/AppQuitDialog.h"
#include "orvenna/game-framework/AppUpdateService.h"
#include "orvenna/game-framework/GFDialogService.h"
#include "orvenna/game-framework/UserSettingsDialogSettings.h"
#include "orvenna/privacy/GDPRService.h"
#include "orvenna/privacy/view/GDPRDialog.h"
#include "orvenna/settings/SettingsService.h"
#include "orvenna/view/ui/ScrollableMessageDialog.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::GameFramework::AppQuitDialog;
using Orvenna::GameFramework::AppUpdateService;
using Orvenna::GameFramework::FooterContentType;
using Orvenna::GameFramework::GFDialogService;
using Orvenna::GameFramework::UserSettingsDialogSettings;
using Orvenna::Privacy::View::GDPRDialog;
using Orvenna::Settings::SettingsKey;
using Orvenna::Settings::SettingsService;
using Orvenna::View::UI::MessageDialog;
using Orvenna::View::UI::ScrollableMessageDialog;

namespace {

class DialogFlowsTest : public Testing::LocalizedDialogFixture {
protected:
    DialogFlowsTest() {
        UseFooter(R"(["Orvenna", "TermsOfService", "PrivacySettings"])");
        UseLanguage("en");
        flows = ServiceLocator::Get<GFDialogService>();
    }
    // The argument is the text of a JSON array and is inserted as it is. The settings are replaced
    // as a whole, so nothing remains of an earlier list.
    static void UseFooter(const std::string& list) {
        Engine::InstallRunTitleSettings(
            std::make_unique<Engine::TitleSettings>(Engine::TitleSettings::FromText(
                Testing::LocalizeRun::Settings(
                    R"(, "UserSettingsDialogSettings": {"EnabledFooterContentTypes": )" + list +
                    "}"),
                "settings.json")));
    }
    GFDialogService* flows = nullptr;
};

TEST_F(DialogFlowsTest, TheFooterListIsReadByNameAndABadOneCountsAsNone) {
    EXPECT_TRUE(UserSettingsDialogSettings::IsFooterContentEnabled(FooterContentType::Orvenna));
    EXPECT_FALSE(UserSettingsDialogSettings::IsFooterContentEnabled(FooterContentType::Copyright));
    UseFooter(R"(["Orvenna", "Nonsense"])");
    // One unknown name discards the whole list: the result is no list at all, not a list with just
    // "Orvenna".
    EXPECT_EQ(UserSettingsDialogSettings::EnabledFooterContentTypes(), std::nullopt);
}

TEST_F(DialogFlowsTest, AFirstStartAsksForConsentWhereTheCountryDoesAndExplainsARefusal) {
    struct Case {
        const char* country;
        const char* footer;
        const char* answer;  // the button tapped, or null when no question may come
        bool notice;
    };
    // The notice needs both a refusal and "PrivacySettings" in the footer: the second row has
    // both, the first has consent instead, and the third lacks the footer entry. In the last row
    // the country asks no question, so nothing opens.
    const Case cases[] = {
        {"DE", R"(["PrivacySettings"])", "Body/Answers/ConsentButton", false},
        {"DE", R"(["PrivacySettings"])", "Body/Answers/DontConsentButton", true},
        {"DE", R"(["Orvenna"])", "Body/Answers/DontConsentButton", false},
        {"JP", R"(["PrivacySettings"])", nullptr, false},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, hence the replacement for a missing
        // answer.
        SCOPED_TRACE(std::string(c.country) + " " + c.footer + " " + (c.answer ? c.answer : ""));
        // The answer of the previous row is still stored and would suppress the question, so each
        // row starts from "not set".
        ServiceLocator::Get<SettingsService>()->SetInt(
            SettingsKey::GDPRStatus, static_cast<int>(Orvenna::Privacy::GDPRStatus::NOT_SET));
        run.device.country = c.country;
        UseFooter(c.footer);
        auto flow = flows->ShowGDPRDialogIfNeededAsync();
        RunFor(1);
        auto* question = Open<GDPRDialog>();
        // Fails both ways: when an expected question is missing and when an unexpected one
        // appears.
        ASSERT_EQ(question != nullptr, c.answer != nullptr);
        if (question) {
            EXPECT_FALSE(flow.IsCompleted());
            Tap(*question, c.answer);
            RunFor(1);
        }
        auto* notice = Open<ScrollableMessageDialog>();
        EXPECT_EQ(notice != nullptr, c.notice);
        if (notice) {
            EXPECT_FALSE(flow.IsCompleted()) << "the notice is awaited";
            notice->Close();
            RunFor(1);
        }
        EXPECT_TRUE(flow.IsCompletedSuccessfully());

        // A stored answer asks nothing the next time.
        auto again = flows->ShowGDPRDialogIfNeededAsync();
        RunFor(1);
        // For "JP" this holds because the country never asks; for the other rows it depends on the
        // answer just stored.
        EXPECT_EQ(Open<GDPRDialog>(), nullptr);
        EXPECT_EQ(Open<ScrollableMessageDialog>(), nullptr);
        EXPECT_TRUE(again.IsCompletedSuccessfully());
    }
}

TEST_F(DialogFlowsTest, TheQuitDialogQuitsOnOkAtOnceAndCancelOnlyCloses) {
    auto first = flows->ShowAppQuitDialogAsync();
    RunFor(1);
    // The task is complete while the dialog is still open, so it says nothing about the user's
    // choice.
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    auto* dialog = Open<AppQuitDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_THAT(ClippedTexts(dialog->Owner(), *dialog->Body()), ::testing::IsEmpty());
    std::printf("shot %s\n", Shot("AppQuitDialog-en").c_str());
    auto second = flows->ShowAppQuitDialogAsync();
    RunFor(1);
    EXPECT_TRUE(second.IsCompletedSuccessfully()) << "one open already: nothing more";

    Tap(*dialog, "Body/Buttons/CancelButton");
    RunFor(1);
    // One Cancel leaves no quit dialog open, so the second call did not put another one behind the
    // first.
    EXPECT_EQ(Open<AppQuitDialog>(), nullptr);
    EXPECT_FALSE(Engine::Runtime::Current().IsQuitting());

    auto third = flows->ShowAppQuitDialogAsync();
    RunFor(1);
    // The earlier pointer belongs to the closed dialog and has to be replaced before the next tap.
    dialog = Open<AppQuitDialog>();
    ASSERT_NE(dialog, nullptr);
    Tap(*dialog, "Body/Buttons/OkButton");
    // Checked straight after the tap, with no further time run, because OK quits at once.
    EXPECT_TRUE(Engine::Runtime::Current().IsQuitting());
    EXPECT_EQ(Open<AppQuitDialog>(), dialog) << "quits without closing first";
}

TEST_F(DialogFlowsTest, MessagesShowTheirTextsAsGivenAndOneAtATime) {
    // The title has the form of a text key on purpose. If the flow looked it up, the raw title
    // below would differ.
    auto first = flows->ShowMessageDialogAsync("APP-COMMON_OK", "Something <b>broke</b>.");
    RunFor(1);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    auto* dialog = Open<MessageDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->RawTitle(), "APP-COMMON_OK") << "not looked up";
    auto second = flows->ShowMessageDialogAsync("Other", "Other");
    RunFor(1);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // The second message neither replaces the first nor opens over it, though its task completes
    // successfully.
    EXPECT_EQ(Open<MessageDialog>()->RawTitle(), "APP-COMMON_OK");
}

TEST_F(DialogFlowsTest, TheUpdateFlowNeverQuitsAndTheAdFreeFlowWaitsAFrame) {
    auto* updates = ServiceLocator::Get<AppUpdateService>();
    // Confirms that the option starts on, so the change below must come from the flow.
    ASSERT_TRUE(updates->AppQuitIfUpdateRequired());
    // A minimum of "0" needs no update, yet the flow still turns quitting off. The option stays
    // off in the service afterwards.
    auto update = flows->ShowAppUpdateDialogIfNeededAsync("0");
    RunFor(0.2);
    EXPECT_TRUE(update.IsCompletedSuccessfully());
    EXPECT_FALSE(updates->AppQuitIfUpdateRequired());

    auto adFree = flows->ShowAdFreeDialog();
    EXPECT_FALSE(adFree.IsCompleted());
    Frame();
    EXPECT_TRUE(adFree.IsCompletedSuccessfully());
}

}  // namespace
