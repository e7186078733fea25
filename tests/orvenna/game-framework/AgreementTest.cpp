/*
 * Checks the agreement flow through the real service, once with a scripted confirmer and otherwise
 * with the real one and its dialog. A test starts ConfirmAsync, lets the run advance, and reads
 * the outcome from the stored setting and from Canceled, since the task also completes
 * successfully when the user declines. With the default settings no dialog comes, so SwitchOn has
 * to run before Ask in a test that needs one. The last test covers the terms page, whose address
 * depends on the current language.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/TitleSettings.h"
#include "engine/scene/RunTitleSettings.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/membership/AgreementService.h"
#include "orvenna/settings/SettingsService.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::GameFramework::AgreementConfirmer;
using Orvenna::GameFramework::AgreementDialog;
using Orvenna::GameFramework::AgreementService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Answers as told and counts how often it was asked.
struct CountingConfirmer final : Orvenna::Privacy::IAgreementConfirmer {
    // Kept so a test can check that the service hands on the icon address it was given.
    void SetAppIconTextureAddress(std::string address) override { this->address = address; }
    // Has no suspension point, so the tests can expect the service's call to be complete without
    // running a frame.
    Engine::Task<bool> ConfirmAsync() override {
        ++asked;
        co_return answer;
    }
    std::string address;
    bool answer = true;
    int asked = 0;
};

class AgreementTest : public Testing::LocalizedDialogFixture {
protected:
    AgreementTest() {
        agreement = ServiceLocator::Get<AgreementService>();
        agreement->SetAppIconTextureAddress("System/Textures/AppIcon");
        UseLanguage("en");
    }
    // Replaces the title settings of the whole run. The fragment starts with a comma because it is
    // spliced into a larger JSON object.
    void SwitchOn() {
        Engine::InstallRunTitleSettings(
            std::make_unique<Engine::TitleSettings>(Engine::TitleSettings::FromText(
                Testing::LocalizeRun::Settings(R"(, "AgreementSettings": {"Enabled": true})"),
                "settings.json")));
    }
    // The default is false, so a key that was never written reads as not agreed.
    bool Stored() {
        return ServiceLocator::Get<Orvenna::Settings::SettingsService>()->GetBool(
            Orvenna::Settings::SettingsKey::Agreement, false);
    }
    // The task goes out through the reference because it stays pending while the dialog is up.
    // Returns null when no dialog has opened after one second.
    AgreementDialog* Ask(Engine::Task<>& task) {
        task = agreement->ConfirmAsync(std::make_shared<AgreementConfirmer>());
        RunFor(1);
        return Open<AgreementDialog>();
    }

    AgreementService* agreement = nullptr;
};

TEST_F(AgreementTest, SwitchedOffNobodyIsAskedAndTheAgreementStaysOpen) {
    auto task = agreement->ConfirmAsync(std::make_shared<AgreementConfirmer>());
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    Frame();
    EXPECT_EQ(Open<AgreementDialog>(), nullptr);
    EXPECT_FALSE(Stored());
    EXPECT_TRUE(agreement->Canceled());
    EXPECT_TRUE(agreement->Needed());
    // A null confirmer is reported through a faulted task; the call itself does not throw.
    EXPECT_TRUE(agreement->ConfirmAsync(nullptr).IsFaulted());
}

TEST_F(AgreementTest, AStoredAgreementIsNotAskedAgain) {
    auto confirmer = std::make_shared<CountingConfirmer>();
    // A refusal must not be stored, or the second call below would not ask again.
    confirmer->answer = false;
    EXPECT_TRUE(agreement->ConfirmAsync(confirmer).IsCompletedSuccessfully());
    EXPECT_EQ(confirmer->asked, 1);
    EXPECT_EQ(confirmer->address, "System/Textures/AppIcon");
    EXPECT_TRUE(agreement->Canceled());

    confirmer->answer = true;
    EXPECT_TRUE(agreement->ConfirmAsync(confirmer).IsCompletedSuccessfully());
    EXPECT_TRUE(Stored());
    EXPECT_TRUE(agreement->Truthy());
    EXPECT_FALSE(agreement->Canceled());
    auto again = agreement->ConfirmAsync(confirmer);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    // One refusal and one acceptance make two; the third call finds the stored agreement and does
    // not ask.
    EXPECT_EQ(confirmer->asked, 2);
    EXPECT_FALSE(agreement->Canceled());
}

TEST_F(AgreementTest, SwitchedOnOnlyTheAcceptButtonAgrees) {
    SwitchOn();
    Engine::Task<> task;
    AgreementDialog* dialog = Ask(task);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->IconImage(), nullptr);
    EXPECT_NE(dialog->IconImage()->texture, nullptr) << "the application icon is shown";
    EXPECT_EQ(dialog->OnTermsOfServiceClickedAsObservable(), nullptr) << "not in the template";
    EXPECT_EQ(dialog->OnSpecifiedCommercialTransactionActClickedAsObservable(), nullptr);
    EXPECT_THAT(ClippedTexts(dialog->Owner(), *dialog->Body()), IsEmpty());
    std::printf("shot %s\n", Shot("AgreementDialog").c_str());

    Back();
    // The point lies near the corner of the screen, outside the dialog's body.
    TapAt({5, 5});
    RunFor(1);
    EXPECT_EQ(Open<AgreementDialog>(), dialog) << "neither the back key nor the outside closes it";
    EXPECT_FALSE(task.IsCompleted());

    Tap(*dialog, "Body/Buttons/OkButton");
    RunFor(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(Stored());
    EXPECT_FALSE(agreement->Canceled());
    EXPECT_EQ(Open<AgreementDialog>(), nullptr);
}

TEST_F(AgreementTest, SwitchedOnADialogClosedOrDestroyedByOthersDeclines) {
    SwitchOn();
    // Both rounds share one service. The second gets its dialog only because the first stored
    // nothing.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        Engine::Task<> task;
        AgreementDialog* dialog = Ask(task);
        ASSERT_NE(dialog, nullptr);
        if (destroy) {
            dialog->DestroySelf();
        } else {
            dialog->Close();
        }
        RunFor(1);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_FALSE(Stored());
        EXPECT_TRUE(agreement->Canceled());
    }
}

TEST_F(AgreementTest, TheTermsPageIsJapaneseOrEnglish) {
    const std::string base = agreement->GetTermsOfUseSettings().TermsOfUseBaseUrls();
    EXPECT_TRUE(base.ends_with("/terms/terms_of_service")) << base;
    for (const char* language : {"en", "ja", "ko", "zh-Hans", "zh-Hant"}) {
        UseLanguage(language);
        agreement->OpenTermsOfServicePage();
    }
    EXPECT_THAT(run.opened,
                ElementsAre(base + "/en", base + "/ja", base + "/en", base + "/en", base + "/en"));
    // Language codes are compared with case, so "JA" does not count as "ja".
    EXPECT_FALSE(agreement->GetTermsOfUseSettings().IsLanguageSupported("JA"));
}

}  // namespace
