/*
 * Opens the whole user settings dialog and checks which rows it holds, how its switch and picker
 * rows behave in their table cells, and how its body is sized. UseRows installs the title settings
 * that name the rows, so it has to run before the dialog is loaded; ShowDialog then loads the
 * dialog, shows it and lets time pass. The table's cells hold copies of the rows, so the tests
 * look up a row inside its cell and act on that one. Rows of a title's own come from MessageRow
 * and are added through LoadWithRows between loading and showing.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/RunTitleSettings.h"
#include "engine/scene/Screen.h"
#include "engine/ui/UiImage.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/game-framework/presets/DialogBodyFitter.h"
#include "orvenna/game-framework/presets/LanguageChanged.h"
#include "orvenna/game-framework/presets/LanguageSetting.h"
#include "orvenna/game-framework/presets/LocaleSetting.h"
#include "orvenna/game-framework/presets/UserSettingsDialog.h"
#include "orvenna/localize/LocaleService.h"
#include "orvenna/localize/view/Pickers.h"
#include "orvenna/view/ui/MessageDialog.h"
#include "orvenna/view/ui/TableView.h"
#include "orvenna/view/ui/ToggleButton.h"
#include "support/orvenna/LocalizedDialogFixture.h"

// A title's own row: it opens a message dialog as its child.
namespace TitleRows {
class MessageRow : public Orvenna::GameFramework::Presets::SettingsCellContent {
public:
    // Sets the key that the base class reports for this row.
    void SetKey(std::string key) { entryKey_ = std::move(key); }
    // The callback captures this row, so the row has to live until the dialog is closed.
    void OpenMessage() {
        ShowDialog<Orvenna::View::UI::MessageDialog>([this] { ++closedCalls; });
    }
    // Counted on the instance that opened the dialog. For a row shown in a table that is the copy
    // in the cell, and the original stays at 0.
    int closedCalls = 0;
};
}  // namespace TitleRows
ENGINE_REGISTER_COMPONENT(TitleRows::MessageRow);

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::GameFramework::Presets::SettingsCellContent;
using Orvenna::GameFramework::Presets::UserSettingsDialog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class UserSettingsDialogTest : public Testing::LocalizedDialogFixture {
protected:
    // The list is pasted into the JSON as it stands, without quoting, so it must be a complete
    // JSON value such as ["BGM", "Footer"]. This also lets a test pass a plain string or a list of
    // numbers.
    void UseRows(const std::string& list) {
        Engine::InstallRunTitleSettings(
            std::make_unique<Engine::TitleSettings>(Engine::TitleSettings::FromText(
                Testing::LocalizeRun::Settings(
                    R"(, "UserSettingsDialogSettings": {"CopyrightYear": "2021",
                         "EnabledUserSettingsTypes": )" +
                    list + "}"),
                "settings.json")));
    }
    UserSettingsDialog& ShowDialog() {
        Engine::Handle<UserSettingsDialog> dialog = Load<UserSettingsDialog>();
        // An empty handle does not say why the load failed. Instantiating the template directly
        // lets the cause surface as an exception whose text goes into the report. The throw then
        // ends the test, because there is no dialog to return a reference to.
        if (!dialog) {
            try {
                Engine::Instantiate("Dialog/Settings/UserSettingsDialog");
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            throw std::runtime_error("no settings dialog");
        }
        dialog->Show();
        RunFor(1);
        return *dialog;
    }
    // Reads the keys from the rows that serve as prototypes, in the order in which the content
    // holds them, not from the cells of the table.
    static std::vector<std::string> Keys(UserSettingsDialog& dialog) {
        std::vector<std::string> keys;
        for (SettingsCellContent* row : dialog.Content()->Prototypes())
            keys.push_back(row->EntryKey());
        return keys;
    }
};

// The rows are taken by value, so the vector is kept in the coroutine while the load is awaited.
// They are added in the given order, before the caller can show the dialog; if the load yields
// nothing, the empty handle is passed on.
Engine::Task<Engine::Handle<UserSettingsDialog>> LoadWithRows(
    std::vector<TitleRows::MessageRow*> rows) {
    Engine::Handle<UserSettingsDialog> dialog =
        co_await Testing::Dialogs().LoadDialogAsync<UserSettingsDialog>();
    if (dialog)
        for (TitleRows::MessageRow* row : rows) dialog->AddSetting(*row);
    co_return dialog;
}

}  // namespace

TEST_F(UserSettingsDialogTest, TheTitlesListPicksTheRowsInTemplateOrder) {
    struct Case {
        std::string list;
        std::vector<std::string> keys;
    };
    // The list decides which rows appear but not their order: Footer, Vibrate, BGM comes out as
    // BGM, Vibrate, Footer. AdFree is an accepted name that yields no row here, so the others
    // still appear. Nonsense is not accepted, and one such name empties the whole list, BGM
    // included.
    const Case cases[] = {
        {R"(["BGM", "SE", "Vibrate", "PushNotifications", "Language", "Locale", "Footer"])",
         {"BGM", "SE", "Vibrate", "PushNotifications", "Language", "Locale", "Footer"}},
        {R"(["BGM", "SE", "Vibrate", "PushNotifications", "Language", "Locale", "AdFree", "Footer"])",
         {"BGM", "SE", "Vibrate", "PushNotifications", "Language", "Locale", "Footer"}},
        {R"(["Footer", "Vibrate", "BGM", "AdFree"])", {"BGM", "Vibrate", "Footer"}},
        {R"(["BGM", "Nonsense"])", {}},
        // Not a list of names: no row either, and no failure.
        {R"("BGM")", {}},
        {R"([1, 2])", {}},
    };
    UseLanguage("en");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        UseRows(c.list);
        UserSettingsDialog& dialog = ShowDialog();
        EXPECT_EQ(Keys(dialog), c.keys);
        auto* table = Testing::Find(dialog.Owner(), "Body/Table")
                          ->GetComponent<Orvenna::View::UI::TableView>();
        // The table must have one cell for each row, and none when the list was rejected.
        EXPECT_EQ(table->CellCount(), static_cast<int>(c.keys.size()));
        // Closed, with time to go away, before the next case installs other settings and loads a
        // new dialog.
        dialog.Close();
        RunFor(1);
    }
}

TEST_F(UserSettingsDialogTest, TheMusicSwitchInACellStoresAndReportsItsKey) {
    UseLanguage("en");
    UseRows(R"(["BGM", "SE", "Footer"])");
    // Stored before the dialog is built, so the switch has to pick up off; with nothing stored it
    // would start on and the tap would turn it off.
    ServiceLocator::Get<Orvenna::AV::AudioSettingsService>()->SetBGMVolume(0);
    UserSettingsDialog& dialog = ShowDialog();
    std::vector<std::string> toggled;
    auto subscription = dialog.OnToggledAsObservable().Subscribe(
        [&toggled](const std::string& key) { toggled.push_back(key); });
    auto* table =
        Testing::Find(dialog.Owner(), "Body/Table")->GetComponent<Orvenna::View::UI::TableView>();
    // BGM is first in the list and in the template, so its copy sits in cell 0.
    auto* toggle =
        table->GetCellAtIndex(0)->Owner().GetComponentInChildren<Orvenna::View::UI::ToggleButton>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->IsOn()) << "stored silence shows off";
    // A tap at the centre of the switch goes through the dialog's input, so the switch must also
    // be visible and not covered by anything.
    TapAt(Testing::CenterOf(toggle->Owner()));
    EXPECT_TRUE(toggle->IsOn());
    // The key arrives at the dialog's own observable, although the change happened in a copy
    // inside a cell.
    EXPECT_THAT(toggled, ElementsAre("BGM"));
    EXPECT_EQ(ServiceLocator::Get<Orvenna::AV::AudioSettingsService>()->GetBGMVolume(), 1.0f);
}

TEST_F(UserSettingsDialogTest, EveryLanguageShowsTheDialogWithNoClippedText) {
    for (const char* language : {"en", "ja", "zh-Hans", "zh-Hant", "ko"}) {
        SCOPED_TRACE(language);
        // The language is set before the dialog is loaded, so the texts are measured as they are
        // first built in that language.
        UseLanguage(language);
        UseRows(R"(["BGM", "SE", "Vibrate", "PushNotifications", "Language", "Locale", "Footer"])");
        UserSettingsDialog& dialog = ShowDialog();
        EXPECT_THAT(ClippedTexts(dialog.Owner(), *dialog.Body()), IsEmpty());
        Shot(std::string("settings-dialog-") + language);
        dialog.Close();
        RunFor(1);
    }
}

TEST_F(UserSettingsDialogTest,
       TheLanguageRowNamesTheLanguageAndReloadsTheTextsWhenThePickerCloses) {
    UseLanguage("ja");
    UseRows(R"(["Language", "Footer"])");
    UserSettingsDialog& dialog = ShowDialog();
    auto* table =
        Testing::Find(dialog.Owner(), "Body/Table")->GetComponent<Orvenna::View::UI::TableView>();
    Engine::SceneObject* row = &table->GetCellAtIndex(0)->Owner();
    // The same pointer is read again after both reloads below, so a reload has to refresh the
    // texts in place and leave the cell alive.
    auto* current = row->GetComponentInChildren<Orvenna::GameFramework::Presets::LanguageSetting>();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(Testing::Find(current->Owner(), "Button/Current")->GetComponent<Engine::Text>()->text,
              "日本語");
    int changes = 0;
    // Listens on the default broker, which is shared; the subscription is held in a local variable
    // and so ends with the test.
    auto heard = Engine::MessageBroker::Default()
                     .Receive<Orvenna::GameFramework::Presets::LanguageChanged>()
                     .Subscribe([&changes](const auto&) { ++changes; });
    std::vector<std::string> clicked;
    auto clicks = dialog.OnClickedAsObservable().Subscribe(
        [&clicked](const std::string& key) { clicked.push_back(key); });
    TapAt(Testing::CenterOf(*Testing::Find(current->Owner(), "Button")));
    RunFor(1);
    auto* picker = Open<Orvenna::Localize::View::LanguageDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_THAT(clicked, ElementsAre("Language"));
    // The message belongs to the closing of the picker, so nothing may be sent while it is still
    // open.
    EXPECT_EQ(changes, 0);
    picker->Close();
    RunFor(1);
    EXPECT_EQ(changes, 1) << "closing without a choice still reloads the texts";

    // A choice shows at once in the row and in the dialog's own texts.
    TapAt(Testing::CenterOf(*Testing::Find(current->Owner(), "Button")));
    RunFor(1);
    // Fetched anew, because the earlier pointer belongs to the picker that was closed.
    picker = Open<Orvenna::Localize::View::LanguageDialog>();
    ASSERT_NE(picker, nullptr);
    picker->Select(Orvenna::Localize::LanguageType::KOREAN);
    picker->Close();
    RunFor(1);
    // One message for each closing, so choosing a language does not send a second one of its own.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(current->CurrentLanguage()->text, "한국어");
    EXPECT_EQ(Testing::Find(current->Owner(), "Label")->GetComponent<Engine::Text>()->text, "언어");
    EXPECT_EQ(
        Testing::Find(dialog.Owner(), "Body/Header/Title")->GetComponent<Engine::Text>()->text,
        "설정");
}

TEST_F(UserSettingsDialogTest, TheCountryRowShowsTheFlagOfTheCountryPickedInItsPicker) {
    UseLanguage("en");
    UseRows(R"(["Locale", "Footer"])");
    auto& locales = *ServiceLocator::Get<Orvenna::Localize::LocaleService>();
    // Gives the row a known start, so that JP_m does not depend on the country of the device.
    locales.SetLocale("JP");
    UserSettingsDialog& dialog = ShowDialog();
    std::vector<std::string> clicked;
    auto clicks = dialog.OnClickedAsObservable().Subscribe(
        [&clicked](const std::string& key) { clicked.push_back(key); });
    auto* table =
        Testing::Find(dialog.Owner(), "Body/Table")->GetComponent<Orvenna::View::UI::TableView>();
    auto* row = table->GetCellAtIndex(0)
                    ->Owner()
                    .GetComponentInChildren<Orvenna::GameFramework::Presets::LocaleSetting>();
    ASSERT_NE(row, nullptr);
    // Reads the one row in the table each time, so it shows whether that row follows the picker
    // without being rebuilt.
    auto flag = [row] {
        const Engine::Sprite* sprite = row->CurrentLocale()->ActiveSprite();
        return sprite ? sprite->name : std::string("none");
    };
    EXPECT_EQ(flag(), "JP_m");
    // The literals are converted to strings so that the suffix can be added: "KR" is expected to
    // show the sprite "KR_m".
    for (const std::string code : {"KR", "AF", "TW"}) {
        SCOPED_TRACE(code);
        TapAt(Testing::CenterOf(*Testing::Find(row->Owner(), "Button")));
        RunFor(1);
        auto* picker = Open<Orvenna::Localize::View::LocaleDialog>();
        ASSERT_NE(picker, nullptr);
        picker->Select(code);
        EXPECT_EQ(locales.GetLocale(), code) << "the picker stores the choice at once";
        picker->Close();
        RunFor(1);
        // Read only after the picker has closed, while the stored country is already checked
        // before that.
        EXPECT_EQ(flag(), code + "_m");
    }
    // One key for each opening of the picker; choosing a country adds none.
    EXPECT_THAT(clicked, ElementsAre("Locale", "Locale", "Locale"));
}

// The body takes the size of its frame, but no more than the screen's share.
TEST_F(UserSettingsDialogTest, TheBodyIsFittedToTheScreen) {
    UseLanguage("en");
    UseRows(R"(["BGM", "Footer"])");
    UserSettingsDialog& dialog = ShowDialog();
    const glm::vec2 frame = Testing::Find(dialog.Owner(), "Body/Size")
                                ->GetComponent<Engine::LayoutRect>()
                                ->Rect()
                                .Size();
    // The rule itself is checked with fixed numbers in DialogBodyFitterTest. Here the same
    // function gets the real frame, screen and canvas scale, to show that the dialog applies it to
    // its body.
    const glm::vec2 expected = Orvenna::GameFramework::Presets::DialogBodyFitter::FitSize(
        frame, Engine::Screen::Current().Size(), rootCanvas->ScaleFactor(),
        Orvenna::GameFramework::Presets::ScreenOrientation::Portrait, {});
    // Without this the screen's share might not limit anything, and a body that simply copied its
    // frame would pass.
    ASSERT_LT(expected.x, frame.x) << "the screen is narrower than the frame";
    EXPECT_FLOAT_EQ(dialog.Body()->Rect().width, expected.x);
    EXPECT_FLOAT_EQ(dialog.Body()->Rect().height, expected.y);
}

TEST_F(UserSettingsDialogTest, TitleRowsStandAboveTheFooterAndReportTheDialogsTheyOpen) {
    UseLanguage("en");
    UseRows(R"(["BGM", "Footer"])");
    std::vector<TitleRows::MessageRow*> rows;
    for (const char* key : {"First", "Second"}) {
        Engine::SceneObject& object = Engine::SceneObject::CreateWith<Engine::LayoutRect>(
            key, &rootCanvas->Owner().GetTransform());
        // The row is built in code and not from a template, so it has to be given a size of its
        // own.
        dynamic_cast<Engine::LayoutRect&>(object.GetTransform()).SetSizeDelta({600, 90});
        auto& row = object.AddComponent<TitleRows::MessageRow>();
        row.SetKey(key);
        rows.push_back(&row);
    }
    // As a caller of the dialog flow does: the rows go in as soon as the dialog is there.
    auto load = LoadWithRows(rows);
    Await(load);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    Engine::Handle<UserSettingsDialog> dialog = load.Result();
    ASSERT_TRUE(dialog);
    std::vector<Orvenna::View::UI::Dialog*> shown, closed;
    // Subscribed before the dialog is shown, and after the vectors, so that the vectors outlive
    // the subscriptions that write to them.
    auto onShown = dialog->OnChildDialogShownAsObservable().Subscribe(
        [&shown](Orvenna::View::UI::Dialog* child) { shown.push_back(child); });
    auto onClosed = dialog->OnChildDialogClosedAsObservable().Subscribe(
        [&closed](Orvenna::View::UI::Dialog* child) { closed.push_back(child); });
    dialog->Show();
    RunFor(1);
    // The title's rows keep the order in which they were added and stand before Footer, not at the
    // end.
    EXPECT_THAT(Keys(*dialog), ElementsAre("BGM", "First", "Second", "Footer"));

    auto* table =
        Testing::Find(dialog->Owner(), "Body/Table")->GetComponent<Orvenna::View::UI::TableView>();
    // Cell 0 is BGM, cell 1 is First and cell 2 is Second. The copy is used because the rows
    // created above are only the models for the cells.
    auto* copy = table->GetCellAtIndex(2)->Owner().GetComponentInChildren<TitleRows::MessageRow>();
    ASSERT_NE(copy, nullptr) << "each cell holds a copy of its row";
    copy->OpenMessage();
    RunFor(1);
    auto* message = Open<Orvenna::View::UI::MessageDialog>();
    ASSERT_NE(message, nullptr);
    EXPECT_THAT(shown, ElementsAre(message));
    EXPECT_THAT(closed, IsEmpty());
    // Called while the first message is still open, so it must neither report another dialog nor
    // leave a second callback behind.
    copy->OpenMessage();
    RunFor(1);
    EXPECT_EQ(shown.size(), 1u) << "a dialog already open is not opened twice";
    message->Close();
    RunFor(1);
    EXPECT_THAT(closed, ElementsAre(message));
    // Two calls to OpenMessage but one closing: the callback of the ignored call never runs.
    EXPECT_EQ(copy->closedCalls, 1);
}
