/*
 * Drives the privacy dialogs through taps, the Back key and closing, in a localized scene, and
 * checks what each leaves behind: the task's result, the stored consent state and the pages
 * opened. A confirmer's task opens the dialog, simulated time lets it appear, and the task is
 * awaited after the dialog has been answered or closed. One test also saves a picture of each
 * dialog in each language and looks for clipped texts.
 */
#include <gtest/gtest.h>

#include "engine/net/Reachability.h"
#include "orvenna/privacy/DefaultPrivacySettingsHandler.h"
#include "orvenna/privacy/GDPRService.h"
#include "orvenna/privacy/PrivacySettingsService.h"
#include "orvenna/privacy/view/GDPRDialog.h"
#include "orvenna/privacy/view/NoticeConfirmers.h"
#include "orvenna/privacy/view/PrivacySettingsDialog.h"
#include "orvenna/view/ui/ScrollableMessageDialog.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using namespace Orvenna::Privacy;
using namespace Orvenna::Privacy::View;
using Orvenna::Base::Service::ServiceLocator;

namespace {

class PrivacyDialogsTest : public Testing::LocalizedDialogFixture {
protected:
    GDPRService& Gdpr() { return *ServiceLocator::Get<GDPRService>(); }
    // Plays one question from opening to the stored answer, trying the ways out that must not work
    // before tapping the button at path. The ASSERT lines end only this helper, not the calling
    // test, so nothing should follow a call that relies on its success.
    void Answer(const char* path, GDPRStatus expected) {
        UseLanguage("en");
        run.device.country = "DE";
        auto ask = Gdpr().ConfirmAsync(std::make_shared<GDPRConfirmer>());
        RunFor(1);
        GDPRDialog* dialog = Open<GDPRDialog>();
        ASSERT_NE(dialog, nullptr);
        // A second question while one is open answers no at once.
        auto second = GDPRConfirmer().ConfirmAsync();
        Await(second);
        ASSERT_TRUE(second.IsCompleted());
        EXPECT_FALSE(second.Result());

        // Neither Back, nor a tap beside the body, nor reading the policy may count as an answer;
        // ask is checked after all three.
        Back();
        TapAt({20, 20});  // outside the body
        Tap(*dialog, "Body/PrivacyPolicyButton");
        RunFor(1);
        EXPECT_FALSE(ask.IsCompleted());
        // The whole list is compared, so exactly one page was opened; its last part follows the
        // language set above.
        EXPECT_EQ(run.opened,
                  std::vector<std::string>{"https://www.rovlet.example/terms/privacy_policy/en"});
        Tap(*dialog, path);
        Await(ask);
        ASSERT_TRUE(ask.IsCompletedSuccessfully());
        EXPECT_EQ(Gdpr().GetState(), expected);
        // Gives the dialog time to leave the scene after its answer, before checking that none is
        // open.
        RunFor(1);
        EXPECT_EQ(Open<GDPRDialog>(), nullptr);
    }
};

}  // namespace

TEST_F(PrivacyDialogsTest, TheConsentQuestionStaysOpenUntilConsent) {
    Answer("Body/Answers/ConsentButton", GDPRStatus::CONSENT);
}

TEST_F(PrivacyDialogsTest, TheConsentQuestionStaysOpenUntilDontConsent) {
    Answer("Body/Answers/DontConsentButton", GDPRStatus::NOT_CONSENT);
}

// Every privacy dialog in three scripts, drawn for a look and checked for clipped text.
TEST_F(PrivacyDialogsTest, EveryDialogFitsItsTextsInEnglishJapaneseAndKorean) {
    for (const char* language : {"en", "ja", "ko"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        // Takes an open dialog through one inspection and closes it. Closing is what lets the task
        // awaited after each call finish, and the extra second clears the scene for the next
        // dialog.
        auto check = [&](Orvenna::View::UI::Dialog* dialog, const std::string& name) {
            ASSERT_NE(dialog, nullptr) << name;
            RunFor(1);
            std::printf("shot %s\n", Shot(name + "-" + language).c_str());
            // Comparing with an empty list, not just a count, makes a failure print the clipped
            // texts.
            EXPECT_EQ(ClippedTexts(dialog->Owner(), *dialog->Body()), std::vector<std::string>{})
                << name;
            dialog->Close();
            RunFor(1);
        };
        auto gdpr = std::make_shared<GDPRConfirmer>();
        run.device.country = "DE";
        // Asked directly and not through GDPRService, whose stored answer would stop the question
        // from appearing again for the next language.
        auto ask = gdpr->ConfirmAsync();
        RunFor(1);
        check(Open<GDPRDialog>(), "GDPRDialog");
        Await(ask);

        auto handler = std::make_shared<DefaultPrivacySettingsHandler>();
        auto settings = std::make_shared<PrivacySettingsConfirmer>(handler);
        auto open = ServiceLocator::Get<PrivacySettingsService>()->ConfirmAsync(settings);
        RunFor(1);

        check(Open<PrivacySettingsDialog>(), "PrivacySettingsDialog");
        Await(open);

        auto notice = DataPrivacyNoticeConfirmer().ConfirmAsync();
        RunFor(1);
        check(Open<Orvenna::View::UI::ScrollableMessageDialog>(), "DataPrivacyNotice");
        Await(notice);
        auto reboot = RebootNoticeConfirmer().ConfirmAsync();
        RunFor(1);
        check(Open<Orvenna::View::UI::ScrollableMessageDialog>(), "RebootNotice");
        Await(reboot);
    }
    // Checked once after the loop, so an error logged for any of the three languages fails the
    // test.
    EXPECT_EQ(run.Rig().Errors(), std::vector<std::string>{});
}

// Offline the page's address cannot be fetched: its button stays disabled (drawn for a look: its
// label must still read), a tap on it opens nothing, and the rest of the dialog works.
TEST_F(PrivacyDialogsTest, OfflineTheDataPrivacyPageButtonStaysDisabled) {
    UseLanguage("en");
    // Starts from consent, so the switch is on and the single tap below has to store NOT_CONSENT.
    Gdpr().Consent();
    // Must come before the dialog opens, since the page's address is fetched for it then.
    Engine::Reachability::Current().SetOnline(false);
    auto handler = std::make_shared<DefaultPrivacySettingsHandler>();
    auto open = ServiceLocator::Get<PrivacySettingsService>()->ConfirmAsync(
        std::make_shared<PrivacySettingsConfirmer>(handler));
    RunFor(1);
    PrivacySettingsDialog* dialog = Open<PrivacySettingsDialog>();
    ASSERT_NE(dialog, nullptr);
    RunFor(1);
    std::printf("shot %s\n", Shot("PrivacySettingsDialog-offline").c_str());
    EXPECT_FALSE(dialog->IsOptOutButtonEnabled());
    Tap(*dialog, "Body/OptOutPageButton");
    Tap(*dialog, "Body/PersonalData/Switch");
    // Covers both taps above: the disabled button opened no page, while the switch still changed
    // the state.
    EXPECT_EQ(run.opened, std::vector<std::string>{});
    EXPECT_EQ(Gdpr().GetState(), GDPRStatus::NOT_CONSENT);
    Tap(*dialog, "Body/CloseButton");
    Await(open);
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    // CONSENT became NOT_CONSENT, which is a change, and the recommendation can still be read
    // after the dialog has closed.
    EXPECT_TRUE(ServiceLocator::Get<PrivacySettingsService>()->IsRebootRecomended());
    Engine::Reachability::Current().SetOnline(true);
}
