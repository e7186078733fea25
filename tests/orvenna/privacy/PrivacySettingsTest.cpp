/*
 * Checks the privacy settings flow, the choice of localized pages and the two notices. Opening the
 * settings begins a new flow that compares consent with its value at the start and notes whether
 * the data privacy page was opened; either can recommend a restart. The notices are tasks whose
 * result tells whether the dialog was closed in an accepted way. Tests let simulated time pass
 * after opening or closing, so that the scene has settled before they look for a dialog.
 */
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "orvenna/privacy/DefaultPrivacySettingsHandler.h"
#include "orvenna/privacy/GDPRService.h"
#include "orvenna/privacy/PrivacySettingsService.h"
#include "orvenna/privacy/view/NoticeConfirmers.h"
#include "orvenna/privacy/view/PrivacySettingsDialog.h"
#include "orvenna/view/ui/ScrollableMessageDialog.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using namespace Orvenna::Privacy;
using namespace Orvenna::Privacy::View;
using Orvenna::Base::Service::ServiceLocator;
using Orvenna::View::UI::ScrollableMessageDialog;

namespace {

class PrivacySettingsTest : public Testing::LocalizedDialogFixture {
protected:
    // Each test starts in English and in a target country; tests of language choice change the
    // device language themselves afterwards.
    PrivacySettingsTest() {
        UseLanguage("en");
        run.device.country = "DE";
    }
    GDPRService& Gdpr() { return *ServiceLocator::Get<GDPRService>(); }
    PrivacySettingsService& Privacy() { return *ServiceLocator::Get<PrivacySettingsService>(); }
    // Opens the privacy settings as the settings footer does; returns the running flow.
    Engine::Task<> OpenSettings() {
        auto handler = std::make_shared<DefaultPrivacySettingsHandler>();
        auto task = Privacy().ConfirmAsync(std::make_shared<PrivacySettingsConfirmer>(handler));
        // Lets the dialog appear before returning, so callers can look it up at once; the task is
        // still running and ends only when the dialog closes.
        RunFor(1);
        return task;
    }
    // Counts the logged service lines that name remoteSettings in quotes. Each line adds 0 or 1,
    // however often the name occurs in it.
    int RemoteRefreshes() {
        int count = 0;
        for (const auto& line : run.ServiceLines())
            count += line.find("\"remoteSettings\"") != std::string::npos;
        return count;
    }
};

}  // namespace

TEST_F(PrivacySettingsTest, TheToggleStoresConsentAndARestartIsRecommendedOnlyForAChange) {
    EXPECT_FALSE(Privacy().IsRebootRecomended());
    // Fixes the starting point that later changes are measured against: off, on, then off again
    // ends with no restart recommended.
    Gdpr().Refuse();
    auto flow = OpenSettings();
    auto* dialog = Open<PrivacySettingsDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsPersonalDataCollectable());  // NOT_CONSENT shows off
    EXPECT_TRUE(dialog->IsOptOutButtonEnabled());       // the address came
    Tap(*dialog, "Body/PersonalData/Switch");
    EXPECT_EQ(Gdpr().GetState(), GDPRStatus::CONSENT);
    EXPECT_TRUE(Privacy().IsRebootRecomended());
    Tap(*dialog, "Body/PersonalData/Switch");  // while the switch still moves: no second switch
    EXPECT_EQ(Gdpr().GetState(), GDPRStatus::CONSENT);
    // The switch ignores taps until its movement is over, so without this wait the next tap would
    // be lost as well.
    RunFor(1);
    EXPECT_TRUE(dialog->IsPersonalDataCollectable());
    Tap(*dialog, "Body/PersonalData/Switch");
    EXPECT_EQ(Gdpr().GetState(), GDPRStatus::NOT_CONSENT);
    // The recommendation is not a latch: it is withdrawn once the state equals the one the dialog
    // opened with.
    EXPECT_FALSE(Privacy().IsRebootRecomended());  // back where it started
    Tap(*dialog, "Body/EnginePolicyButton");
    EXPECT_EQ(run.opened.back(), DefaultPrivacySettingsHandler::EnginePrivacyPolicyUrl);
    // Back closes the settings, unlike the consent question, and the flow still completes
    // successfully.
    Back();
    Await(flow);
    EXPECT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_FALSE(Privacy().IsRebootRecomended());
}

TEST_F(PrivacySettingsTest, OpeningTheDataPrivacyPageRecommendsARestartAndRefreshesOnReturn) {
    Gdpr().Consent();
    auto flow = OpenSettings();
    auto* dialog = Open<PrivacySettingsDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsPersonalDataCollectable());
    // Losing and regaining focus alone must not refresh; this gives the zero that the count of 1
    // after the page visit is compared with.
    run.Rig().runtime().SetFocused(false);
    run.Rig().runtime().SetFocused(true);
    EXPECT_EQ(RemoteRefreshes(), 0);  // no page was opened
    Tap(*dialog, "Body/OptOutPageButton");
    EXPECT_EQ(run.opened.back(), "https://privacy.example/rovlet");
    run.Rig().runtime().SetFocused(false);
    run.Rig().runtime().SetFocused(true);
    EXPECT_EQ(RemoteRefreshes(), 1);
    Tap(*dialog, "Body/CloseButton");
    Await(flow);
    // Consent is the same as at the start, so this recommendation comes from the visit to the page
    // alone.
    EXPECT_TRUE(Privacy().IsRebootRecomended());
    EXPECT_EQ(Gdpr().GetState(), GDPRStatus::CONSENT);

    // A second dialog starts from nothing.
    RunFor(1);
    auto again = OpenSettings();
    // The first flow left this true; opening the settings again has to clear it before anything is
    // changed.
    EXPECT_FALSE(Privacy().IsRebootRecomended());
    ASSERT_NE(Open<PrivacySettingsDialog>(), nullptr);
    Open<PrivacySettingsDialog>()->Close();
    Await(again);
}

TEST_F(PrivacySettingsTest, ThePolicyPageIsInTheUsersLanguageWhenThereIsOne) {
    // Only ja has a page of its own here; ko falls back to the English one.
    for (const auto& [language, page] : {std::pair{"ja", "/ja"}, {"ko", "/en"}, {"en", "/en"}}) {
        run.device.language = language;
        Privacy().OpenPrivacyPolicyPage();
        EXPECT_EQ(run.opened.back(),
                  std::string(PrivacySettingsService::kDefaultPrivacyPolicyBaseUrl) + page);
    }
}

TEST_F(PrivacySettingsTest, ALocalizedListGivesTheCurrentLanguagesEntryElseTheFirst) {
    using Orvenna::Localize::LanguageType;
    auto entry = [](LanguageType language) {
        Orvenna::Localize::LocalizedURL url;
        url.language = language;
        return url;
    };
    // Korean is in the list twice so that index 1, not 2, proves that the first match wins.
    const std::vector urls{entry(LanguageType::JAPANESE), entry(LanguageType::KOREAN),
                           entry(LanguageType::KOREAN), entry(LanguageType::ENGLISH)};
    for (const auto& [language, index] : {std::pair{"ko", 1}, {"ja", 0}, {"en", 3}}) {
        run.device.language = language;
        // Compares addresses, not contents: the result points into the caller's list, so it is
        // valid only as long as that list is.
        EXPECT_EQ(Privacy().SelectLocalizedURL(urls), &urls[static_cast<std::size_t>(index)])
            << language;
    }
    run.device.language = "zh-Hans";
    const std::vector others{entry(LanguageType::KOREAN), entry(LanguageType::JAPANESE)};
    // No entry is Chinese, so the first one is taken, whatever its language; an empty list has no
    // first entry and gives null.
    EXPECT_EQ(Privacy().SelectLocalizedURL(others), &others[0]);
    EXPECT_EQ(Privacy().SelectLocalizedURL({}), nullptr);
}

TEST_F(PrivacySettingsTest, TheDataPrivacyNoticeCloseOnlyByOkAndTheRebootNoticeByAnyClose) {
    // The confirmer is a temporary that is gone after this statement, while its task runs on until
    // the notice is closed.
    auto notice = DataPrivacyNoticeConfirmer().ConfirmAsync();
    RunFor(1);
    auto* dialog = Open<ScrollableMessageDialog>();
    ASSERT_NE(dialog, nullptr);
    // With the close button hidden, and Back and outside taps ignored, OK is the way out that is
    // left to the user.
    EXPECT_FALSE(Testing::Find(dialog->Owner(), "Body/CloseButton")->ActiveSelf());
    Back();
    TapAt({20, 20});
    RunFor(1);
    EXPECT_FALSE(notice.IsCompleted());
    Tap(*dialog, "Body/Buttons/OkButton");
    Await(notice);
    ASSERT_TRUE(notice.IsCompleted());
    EXPECT_TRUE(notice.Result());
    // Lets the first notice disappear, so that the next lookup of the same dialog type finds the
    // reboot notice and not this one.
    RunFor(1);

    auto reboot = RebootNoticeConfirmer().ConfirmAsync();
    RunFor(1);
    ASSERT_NE(Open<ScrollableMessageDialog>(), nullptr);
    Back();
    Await(reboot);
    ASSERT_TRUE(reboot.IsCompleted());
    EXPECT_TRUE(reboot.Result());
    RunFor(1);

    // Destroyed before it closed: no.
    auto destroyed = RebootNoticeConfirmer().ConfirmAsync();
    RunFor(1);
    // Destroying the object skips the normal close; the task must still end, here with false, or
    // its caller would wait forever.
    Engine::SceneObject::Destroy(Open<ScrollableMessageDialog>()->Owner());
    Await(destroyed);
    ASSERT_TRUE(destroyed.IsCompleted());
    EXPECT_FALSE(destroyed.Result());
}

TEST_F(PrivacySettingsTest, NoticesWithoutTheirTextsShowNothingAndAnswerNo) {
    // Gives the reboot notice a title but no message, and the data privacy notice no text at all;
    // a title alone is not enough to show a notice. The file and its path are in place before the
    // language is set, so that these texts are the ones loaded.
    content.Write("lang/en", "\nAPP-MEMBERSHIP_REBOOT_NOTICE_TITLE=\"Only a title\"\n");
    Orvenna::Localize::LocalizationService::SetReadOnlyDataPath(content.Path().string());
    UseLanguage("en");
    for (auto task :
         {DataPrivacyNoticeConfirmer().ConfirmAsync(), RebootNoticeConfirmer().ConfirmAsync()}) {
        // No frame has run since the calls, so both must have answered without waiting for a
        // dialog.
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.Result());
    }
    // Gives a dialog that opened late the time to show up before the check that there is none.
    RunFor(1);
    EXPECT_EQ(Open<ScrollableMessageDialog>(), nullptr);
}
