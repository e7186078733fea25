/*
 * Exercises the language and country pickers as a player would meet them: a dialog is loaded,
 * shown and given a second to settle, then tapped, dragged or asked to select, and the outcome is
 * read from the settings and from the colours of the cells. The country list keeps cells just for
 * the rows in view, so a row has to be scrolled to before its cell can be inspected. Device
 * language and country are set before a dialog is loaded, since they decide the marked row while
 * nothing is stored.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "orvenna/localize/LocaleService.h"
#include "orvenna/localize/view/Pickers.h"
#include "orvenna/settings/SettingsService.h"
#include "orvenna/view/ui/TableView.h"
#include "support/engine/RenderRig.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using namespace Orvenna::Localize;
using namespace Orvenna::Localize::View;
using Orvenna::Base::Service::ServiceLocator;
using Orvenna::Settings::SettingsKey;
using Orvenna::Settings::SettingsService;

namespace {

class PickersTest : public Testing::LocalizedDialogFixture {
protected:
    // The dash stands for a key without a stored value, so a test can tell that nothing was
    // picked.
    std::string Stored(SettingsKey key) {
        return ServiceLocator::Get<SettingsService>()->GetString(key, "-");
    }
    template <class Content>
    static Content* Row(const Orvenna::View::UI::TableViewCell* cell) {
        // Passes a null cell on as null, because a row outside the view has no cell.
        return cell ? cell->Owner().GetComponent<Content>() : nullptr;
    }
    template <class Content>
    static Engine::Color ColorOf(const Orvenna::View::UI::TableViewCell* cell) {
        // Unlike Row, this needs a live cell with the given content; callers scroll the row into
        // view first.
        return Row<Content>(cell)->Label()->color;
    }
};

// Label colours as 8-bit channels scaled to 0..1; the green of kSelected, for example, is 154 /
// 255, about 0.60. ColorNear compares them with a tolerance instead of exactly.
const Engine::Color kNormal{0x16 / 255.0f, 0x20 / 255.0f, 0x5A / 255.0f, 1};
const Engine::Color kSelected{0x14 / 255.0f, 0x9A / 255.0f, 0x43 / 255.0f, 1};

}  // namespace

TEST_F(PickersTest, TheLanguagePickerMarksTheCurrentLanguageAndStoresEachTap) {
    for (const char* language : {"en", "ja", "ko"}) {
        UseLanguage(language);
        auto dialog = Load<LanguageDialog>();
        ASSERT_TRUE(dialog);
        dialog->Show();
        RunFor(1);
        std::printf("shot %s\n", Shot(std::string("LanguageDialog-") + language).c_str());
        // Every language is laid out and checked for cut-off text, as the same label can be longer
        // in one than in another.
        EXPECT_EQ(ClippedTexts(dialog->Owner(), *dialog->Body()), std::vector<std::string>{});
        dialog->Close();
        RunFor(1);
    }

    run.device.language = "fr";  // not enabled: English is marked, nothing is stored
    auto dialog = Load<LanguageDialog>();
    dialog->Show();
    RunFor(1);
    // An ASSERT, because cells 0 and 4 are indexed below and a shorter list would be read past its
    // end.
    ASSERT_EQ(dialog->Cells().size(), 5u);
    std::vector<std::string> names;
    for (const auto& cell : dialog->Cells())
        names.push_back(Row<LanguageCellContent>(cell)->Label()->GetText());
    // Languages are listed under their own names, not translated into the current one. The order
    // fixes the indexes used next: 0 is English and 4 is Korean.
    EXPECT_EQ(names,
              (std::vector<std::string>{"English", "日本語", "简体中文", "繁體中文", "한국어"}));
    EXPECT_TRUE(Testing::ColorNear(ColorOf<LanguageCellContent>(dialog->Cells()[0]), kSelected));
    // The marked row is just a fallback; opening and closing the dialog four times must not have
    // written it to the settings.
    EXPECT_EQ(Stored(SettingsKey::Language), "-");

    // The tap both stores the code and moves the mark between existing cells, while the dialog
    // stays open.
    TapAt(Testing::CenterOf(dialog->Cells()[4]->Owner()));
    EXPECT_EQ(Stored(SettingsKey::Language), "ko");
    EXPECT_TRUE(Testing::ColorNear(ColorOf<LanguageCellContent>(dialog->Cells()[0]), kNormal));
    EXPECT_TRUE(Testing::ColorNear(ColorOf<LanguageCellContent>(dialog->Cells()[4]), kSelected));
    int closes = 0;
    // Subscribed after the pick, so the count covers the close button alone.
    auto counting = dialog->OnCloseAsObservable().Subscribe([&](Engine::Unit) { ++closes; });
    Tap(*dialog, "Body/CloseButton");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(run.Rig().Errors(), std::vector<std::string>{});
}

TEST_F(PickersTest, TheCountryPickerListsEveryCountryWithItsFlag) {
    for (const char* language : {"en", "ja", "ko"}) {
        UseLanguage(language);
        run.device.country = "JP";
        auto dialog = Load<LocaleDialog>();
        ASSERT_TRUE(dialog);
        dialog->Show();
        RunFor(1);
        std::printf("shot %s\n", Shot(std::string("LocaleDialog-") + language).c_str());
        Orvenna::View::UI::TableView& table = *dialog->Table();
        ASSERT_EQ(dialog->GetNumberOfCells(table), 249);
        // Only the rows in view exist: the window holds under a dozen of them.
        ASSERT_GT(dialog->Cells().size(), 5u);
        ASSERT_LT(dialog->Cells().size(), 15u);
        // The list opens at its top even though the marked country lies further down, so row 0 has
        // a cell without scrolling.
        auto* first = Row<LocaleCellContent>(table.GetCellAtIndex(0));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetLocaleCode(), "AF");
        EXPECT_EQ(first->Label()->GetText(), "Afghanistan");
        // Checks the rows in view at the moment of the call: row AF must show a sprite named AF_m.
        // It is run again after scrolling, when other rows hold the cells. A failed ASSERT ends
        // the lambda, not the test.
        auto flagsShown = [&] {
            for (auto* cell : dialog->Cells()) {
                auto* content = Row<LocaleCellContent>(cell);
                const auto* sprite = content->Icon()->ActiveSprite();
                ASSERT_NE(sprite, nullptr) << content->GetLocaleCode();
                EXPECT_EQ(sprite->name, content->GetLocaleCode() + "_m");
            }
        };
        flagsShown();
        // The device's country until the first pick, then the stored one.
        const std::string marked = Stored(SettingsKey::Locale) == "DE" ? "DE" : "JP";
        // Scrolls to a country and returns its cell, which exists once the row is in view. The
        // code must be in the supported list; for an unknown one std::find gives the end, and the
        // index would be 249, one past the last row.
        auto row = [&](const std::string& code) {
            const auto& codes = ServiceLocator::Get<LocaleService>()->GetSupportedLocales();
            const int index =
                static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin());
            table.SetOffsetByIndex(index);
            return table.GetCellAtIndex(index);
        };
        EXPECT_TRUE(Testing::ColorNear(ColorOf<LocaleCellContent>(row(marked)), kSelected));
        dialog->Select("DE");
        EXPECT_EQ(Stored(SettingsKey::Locale), "DE");
        // Rows made after the pick (JP and DE scroll in anew) are marked from it.
        EXPECT_TRUE(Testing::ColorNear(ColorOf<LocaleCellContent>(row("AX")), kNormal));
        EXPECT_TRUE(Testing::ColorNear(ColorOf<LocaleCellContent>(row("JP")), kNormal));
        EXPECT_TRUE(Testing::ColorNear(ColorOf<LocaleCellContent>(row("DE")), kSelected));
        auto* last = Row<LocaleCellContent>(row("AX"));
        EXPECT_EQ(last->Label()->GetText(), "Åland Islands");
        EXPECT_EQ(last->GetLocaleCode(), "AX");
        flagsShown();
        dialog->Close();
        RunFor(1);
    }
    EXPECT_EQ(run.Rig().Errors(), std::vector<std::string>{});
}

// A finger drag scrolls the countries: later rows come into view, and the drag picks nothing.
TEST_F(PickersTest, DraggingTheCountryListBringsLaterRowsWithoutAPick) {
    UseLanguage("en");
    auto dialog = Load<LocaleDialog>();
    ASSERT_TRUE(dialog);
    dialog->Show();
    RunFor(1);
    Orvenna::View::UI::TableView& table = *dialog->Table();
    glm::vec2 at = Testing::CenterOf(table.GetCellAtIndex(6)->Owner());
    // The finger starts on row 6 and step reaches up to row 0, six rows away. Each move covers a
    // sixth of that, one row height, so twelve moves drag the list by about twelve rows, ending
    // well above the starting view.
    const glm::vec2 step = Testing::CenterOf(table.GetCellAtIndex(0)->Owner()) - at;
    Engine::Input::Current().QueuePointer(0, Engine::PointerAction::Down, at);
    // The press gets a frame to itself, and so does each move, so the list sees a gradual drag and
    // not one jump.
    Frame();
    for (int i = 0; i < 12; ++i) {
        at += step / 6.0f;
        Engine::Input::Current().QueuePointer(0, Engine::PointerAction::Move, at);
        Frame();
    }
    Engine::Input::Current().QueuePointer(0, Engine::PointerAction::Up, at);
    RunFor(1);
    EXPECT_GT(table.GetOffset().y, 500.0f);
    EXPECT_EQ(table.GetCellAtIndex(0), nullptr);
    // The top row is worked out from the final offset, not fixed in advance; it just has to lie
    // beyond row 4. Its cell must then show the country at that index in the service's list.
    const int top = table.GetIndexAtOffset(table.GetOffset());
    ASSERT_GT(top, 4);
    ASSERT_NE(table.GetCellAtIndex(top), nullptr);
    EXPECT_EQ(table.GetCellAtIndex(top)->Owner().GetComponent<LocaleCellContent>()->GetLocaleCode(),
              ServiceLocator::Get<LocaleService>()->GetSupportedLocales()[top]);
    // The press began on a country's cell, so an empty setting shows that a drag is not taken for
    // a tap.
    EXPECT_EQ(Stored(SettingsKey::Locale), "-");
    dialog->Close();
    RunFor(1);
}
