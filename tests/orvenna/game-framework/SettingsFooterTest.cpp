/*
 * Creates the settings footer from title settings written for each case and checks which elements
 * appear, what its text lines say, which pages its buttons open and how wide the legal buttons
 * become. The settings and the device's country are installed before the footer is instantiated,
 * since they decide what it shows. Widths are measured from the captions and need frames to run
 * before they can be read. A language change reaches a live footer as a message on the default
 * broker.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/RunTitleSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "orvenna/base/ApplicationService.h"
#include "orvenna/game-framework/presets/FooterContent.h"
#include "orvenna/game-framework/presets/LanguageChanged.h"
#include "orvenna/privacy/view/PrivacySettingsDialog.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::GameFramework::FooterContentType;
using Orvenna::GameFramework::Presets::FooterContent;
using ::testing::ElementsAre;
using Testing::Find;
using ::testing::IsEmpty;

namespace {

class SettingsFooterTest : public Testing::LocalizedDialogFixture {
protected:
    SettingsFooterTest() { UseLanguage("en"); }

    // A footer made under a title whose settings hold `members` in UserSettingsDialogSettings.
    FooterContent& MakeFooter(const std::string& members, const std::string& country = "US") {
        // Set before the footer is made, because the country decides whether the privacy settings
        // button may appear.
        run.device.country = country;
        // The members are pasted between the braces as they stand, so they must be valid JSON
        // members without outer braces or a trailing comma. The title settings installed here
        // replace those of an earlier call.
        Engine::InstallRunTitleSettings(
            std::make_unique<Engine::TitleSettings>(Engine::TitleSettings::FromText(
                Testing::LocalizeRun::Settings(R"(, "UserSettingsDialogSettings": {)" + members +
                                               "}"),
                "settings.json")));
        // The footer becomes a child of the root canvas and is not destroyed here. Tests that loop
        // have several side by side, so each check must go through the reference it was given.
        Engine::SceneObject& object =
            Engine::Instantiate("Dialog/Settings/Footer", &rootCanvas->Owner().GetTransform());
        return *object.GetComponent<FooterContent>();
    }
    // The names of the shown elements, in type order, then "accounts" and "terms" for the groups.
    static std::string Shown(FooterContent& footer) {
        std::string shown;
        // Goes through the type values, so the order in the settings does not affect the result. A
        // type without an element is skipped, and an element inside a hidden group does not count
        // as shown.
        for (int i = 0; i <= 9; ++i) {
            Engine::SceneObject* element = footer.Element(static_cast<FooterContentType>(i));
            if (element && element->ActiveInHierarchy()) shown += element->Name() + " ";
        }
        // The groups are judged by their own flag. Without the terms group the text ends in a
        // space, which the expected "AppVersion " has to match.
        if (Find(footer.Owner(), "Accounts")->ActiveSelf()) shown += "accounts ";
        if (Find(footer.Owner(), "Terms")->ActiveSelf()) shown += "terms";
        return shown;
    }
    // Leaves out the customer support type, so that button appears only in the cases that fall
    // back to the template.
    static constexpr const char* kTitleList =
        R"("EnabledFooterContentTypes": ["Orvenna", "Facebook", "Twitter", "Instagram",
           "TermsOfService", "PrivacyPolicy", "Copyright", "AppVersion", "PrivacySettings"],
           "CopyrightYear": "2021")";
};

}  // namespace

TEST_F(SettingsFooterTest, TheTitleListAndTheDevicesCountryPickTheElements) {
    struct Case {
        std::string members, country, shown;
    };
    const std::string top = "GamesButton FriendsButton BirdButton CameraButton ";
    // A listed privacy settings button is shown for DE and FR but not for US. A type listed twice
    // is shown once. The terms group appears only when one of its buttons does, so in the US
    // "AppVersion" with "PrivacySettings" leaves it hidden. One unknown name spoils the whole
    // list, and then even a US device gets the template's privacy settings button.
    const Case cases[] = {
        {kTitleList, "US",
         top + "TermsOfServiceButton PrivacyPolicyButton Copyright AppVersion accounts terms"},
        {kTitleList, "DE",
         top + "TermsOfServiceButton PrivacyPolicyButton Copyright AppVersion "
               "PrivacySettingsButton accounts terms"},
        {R"("EnabledFooterContentTypes": ["Copyright", "TermsOfService", "Copyright"])", "US",
         "TermsOfServiceButton Copyright terms"},
        {R"("EnabledFooterContentTypes": ["AppVersion", "PrivacySettings"])", "US", "AppVersion "},
        {R"("EnabledFooterContentTypes": ["AppVersion", "PrivacySettings"])", "FR",
         "AppVersion PrivacySettingsButton terms"},
        // No usable list: the template's own visibility stands.
        {R"("EnabledFooterContentTypes": ["Copyright", "Nonsense"])", "US",
         top + "TermsOfServiceButton PrivacyPolicyButton CustomerSupportButton Copyright "
               "AppVersion PrivacySettingsButton accounts terms"},
        {R"("EnabledFooterContentTypes": "Copyright")", "US",
         top + "TermsOfServiceButton PrivacyPolicyButton CustomerSupportButton Copyright "
               "AppVersion PrivacySettingsButton accounts terms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members + " in " + c.country);
        EXPECT_EQ(Shown(MakeFooter(c.members, c.country)), c.shown);
    }
}

TEST_F(SettingsFooterTest, TheCopyrightAndVersionLinesAreFilledIn) {
    // The expected line is put together from the service's current values, so the test fixes its
    // layout and not a particular version.
    auto& application = *ServiceLocator::Get<Orvenna::Base::Application::ApplicationService>();
    const std::string version = "Version " + application.GetCurrentExternalVersion() + " (" +
                                application.GetCurrentInternalVersion() + ")";
    struct Case {
        std::string members, copyright;
    };
    const Case cases[] = {
        {kTitleList, "\u00a9 2021 Rovlet Works. All rights reserved."},
        {R"("CopyrightYear": "21")", "\u00a9 21 Rovlet Works. All rights reserved."},
        {R"("EnabledFooterContentTypes": ["Copyright"])", ""},
        {R"("CopyrightYear": 2021)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        FooterContent& footer = MakeFooter(c.members);
        EXPECT_EQ(footer.Element(FooterContentType::Copyright)->GetComponent<Engine::Text>()->text,
                  c.copyright);
        EXPECT_EQ(footer.Element(FooterContentType::AppVersion)->GetComponent<Engine::Text>()->text,
                  version);
    }
}

TEST_F(SettingsFooterTest, LinksOpenTheirPagesAndReportTheFooterButPrivacySettingsDoesNot) {
    // The country has to be one that shows the privacy settings button, or the second tap would
    // have no target.
    FooterContent& footer = MakeFooter(kTitleList, "DE");
    std::vector<std::string> clicked;
    auto subscription = footer.OnClickedAsObservable().Subscribe(
        [&clicked](const std::string& key) { clicked.push_back(key); });
    RunFor(0.5);
    Tap(footer, "Terms/PrivacyPolicyButton");
    EXPECT_THAT(clicked, ElementsAre("Footer"));
    ASSERT_EQ(run.opened.size(), 1u);
    EXPECT_THAT(run.opened[0], ::testing::StartsWith("https://"));

    Tap(footer, "Terms/PrivacySettingsButton");
    RunFor(1);
    EXPECT_NE(Open<Orvenna::Privacy::View::PrivacySettingsDialog>(), nullptr);
    // The list still holds the single entry from the first link, so opening the dialog added none.
    EXPECT_THAT(clicked, ElementsAre("Footer")) << "the privacy settings are not reported";
}

TEST_F(SettingsFooterTest, TheLegalButtonsTakeTheWidthOfTheLongestShownCaption) {
    FooterContent& footer = MakeFooter(kTitleList, "US");
    auto* grid = Find(footer.Owner(), "Terms")->GetComponent<Engine::GridLayoutGroup>();
    Frame();
    Frame();
    float widest = 0;
    // These are the only legal buttons shown in the US with this list. A hidden button with a
    // longer caption must not widen the grid.
    for (const char* name : {"TermsOfServiceButton", "PrivacyPolicyButton"}) {
        Engine::SceneObject* label = Find(footer.Owner(), std::string("Terms/") + name + "/Label");
        // The label is inset within its button, so its size delta is negative and its opposite is
        // the space on both sides together. A delta of -40 would add 40 to the caption's own
        // width.
        const float margin =
            -dynamic_cast<Engine::LayoutRect&>(label->GetTransform()).SizeDelta().x;
        widest = std::max(widest, margin + label->GetComponent<Engine::Text>()->PreferredWidth());
    }
    // Rules out that nothing was measured, in which case the comparison of two zeros below would
    // pass.
    EXPECT_GT(widest, 0);
    EXPECT_FLOAT_EQ(grid->cellSize.x, widest);
    EXPECT_THAT(ClippedTexts(footer.Owner(),
                             dynamic_cast<Engine::LayoutRect&>(rootCanvas->Owner().GetTransform())),
                IsEmpty());
}

TEST_F(SettingsFooterTest, TheLegalButtonsAreLaidOutAgainAfterALanguageChange) {
    FooterContent& footer = MakeFooter(kTitleList, "US");
    auto* grid = Find(footer.Owner(), "Terms")->GetComponent<Engine::GridLayoutGroup>();
    RunFor(0.2);
    const float before = grid->cellSize.x;
    UseLanguage("ja");
    // Published after the language has been switched, so that the captions measured in response
    // are the new ones.
    Engine::MessageBroker::Default().Publish(Orvenna::GameFramework::Presets::LanguageChanged{});
    Frame();
    Frame();
    EXPECT_NE(grid->cellSize.x, before) << "the captions have other widths in Japanese";
    for (const char* name : {"TermsOfServiceButton", "PrivacyPolicyButton"}) {
        SCOPED_TRACE(name);
        // A changed cell size alone would not prove that the buttons were placed again, so each
        // button's own width is compared with it after the same two frames.
        auto& button = dynamic_cast<Engine::LayoutRect&>(
            Find(footer.Owner(), std::string("Terms/") + name)->GetTransform());
        EXPECT_FLOAT_EQ(button.Rect().width, grid->cellSize.x)
            << "each button takes the measured width at once";
    }
}

TEST_F(SettingsFooterTest, TheAccountAndTermsButtonsOpenTheirPages) {
    FooterContent& footer = MakeFooter(kTitleList);
    RunFor(0.5);
    for (const char* button : {"Accounts/FriendsButton", "Accounts/BirdButton",
                               "Accounts/CameraButton", "Terms/TermsOfServiceButton"}) {
        // The list of opened pages grows over the loop, so each tap is judged by its own increase,
        // which must be exactly one.
        const std::size_t before = run.opened.size();
        Tap(footer, button);
        RunFor(0.2);
        EXPECT_EQ(run.opened.size(), before + 1) << button << " opened nothing";
    }
    EXPECT_TRUE(run.Rig().Errors().empty());
}
