#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "orvenna/localize/view/Pickers.h"
#include "orvenna/settings/SettingsService.h"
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
    std::string Stored(SettingsKey key) {
        return ServiceLocator::Get<SettingsService>()->GetString(key, "-");
    }
    template <class Cell>
    static Engine::Color ColorOf(const Engine::Handle<Engine::SceneObject>& cell) {
        return cell->GetComponent<Cell>()->Label()->color;
    }
};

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
        EXPECT_EQ(ClippedTexts(dialog->Owner(), *dialog->Body()), std::vector<std::string>{});
        dialog->Close();
        RunFor(1);
    }

    run.device.language = "fr";  // not enabled: English is marked, nothing is stored
    auto dialog = Load<LanguageDialog>();
    dialog->Show();
    RunFor(1);
    ASSERT_EQ(dialog->Cells().size(), 5u);
    std::vector<std::string> names;
    for (const auto& cell : dialog->Cells())
        names.push_back(cell->GetComponent<LanguageCellContent>()->Label()->GetText());
    EXPECT_EQ(names,
              (std::vector<std::string>{"English", "日本語", "简体中文", "繁體中文", "한국어"}));
    EXPECT_TRUE(Testing::ColorNear(ColorOf<LanguageCellContent>(dialog->Cells()[0]), kSelected));
    EXPECT_EQ(Stored(SettingsKey::Language), "-");

    TapAt(Testing::CenterOf(*dialog->Cells()[4]));
    EXPECT_EQ(Stored(SettingsKey::Language), "ko");
    EXPECT_TRUE(Testing::ColorNear(ColorOf<LanguageCellContent>(dialog->Cells()[0]), kNormal));
    EXPECT_TRUE(Testing::ColorNear(ColorOf<LanguageCellContent>(dialog->Cells()[4]), kSelected));
    int closes = 0;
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
        ASSERT_EQ(dialog->Cells().size(), 249u);
        auto* first = dialog->Cells().front()->GetComponent<LocaleCellContent>();
        EXPECT_EQ(first->GetLocaleCode(), "AF");
        EXPECT_EQ(first->Label()->GetText(), "Afghanistan");
        EXPECT_EQ(dialog->Cells().back()->GetComponent<LocaleCellContent>()->GetLocaleCode(), "AX");
        for (const auto& cell : dialog->Cells()) {
            auto* content = cell->GetComponent<LocaleCellContent>();
            const auto* sprite = content->Icon()->ActiveSprite();
            ASSERT_NE(sprite, nullptr) << content->GetLocaleCode();
            EXPECT_EQ(sprite->name, content->GetLocaleCode() + "_m");
        }
        // The device's country until the first pick, then the stored one.
        const std::string marked = Stored(SettingsKey::Locale) == "DE" ? "DE" : "JP";
        auto row = [&](const std::string& code) {
            return *std::find_if(dialog->Cells().begin(), dialog->Cells().end(), [&](auto& c) {
                return c->template GetComponent<LocaleCellContent>()->GetLocaleCode() == code;
            });
        };
        EXPECT_TRUE(Testing::ColorNear(ColorOf<LocaleCellContent>(row(marked)), kSelected));
        dialog->Select("DE");
        EXPECT_EQ(Stored(SettingsKey::Locale), "DE");
        EXPECT_TRUE(Testing::ColorNear(ColorOf<LocaleCellContent>(row("JP")), kNormal));
        EXPECT_TRUE(Testing::ColorNear(ColorOf<LocaleCellContent>(row("DE")), kSelected));
        dialog->Close();
        RunFor(1);
    }
    EXPECT_EQ(run.Rig().Errors(), std::vector<std::string>{});
}
