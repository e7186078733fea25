/*
 * Opens the game list dialog with different title settings and checks which icons it shows, in
 * what order, and what a tap on one does. A test installs its settings with UseTitles, then Open
 * loads a dialog, shows it and returns the names of the visible icons. Open also keeps the dialog,
 * so CloseIt and the taps work on the latest one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/core/TitleSettings.h"
#include "engine/scene/RunTitleSettings.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiImage.h"
#include "orvenna/house-ads/view/GameListDialog.h"
#include "orvenna/view/DialogFixture.h"
#include "platform/RunPlatform.h"
#include "support/orvenna/TestConsentGate.h"

using namespace Orvenna::HouseAds::View;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class GameListDialogTest : public Testing::DialogFixture {
protected:
    void SetUp() override {
        // Stands in for the system's URL launcher and reports success, so a tap opens nothing
        // outside and is logged as opened.
        Platform::InstallRunUrlLauncher([](const std::vector<std::string>&) { return true; });
        auto atlas = Engine::AssetStore::Current().LoadNow<Engine::SpriteAtlas>(
            "Packages/com.orvenna.house-ads.view/Runtime/Atlases/AutoRegistered/GameList");
        Engine::SpriteAtlasManager::Current().Register(atlas.Result());
    }
    // The list is pasted in as raw JSON. An empty string leaves the whole setting out, which is
    // not the same as an empty list.
    void UseTitles(const std::string& list) {
        Engine::InstallRunTitleSettings(
            std::make_unique<Engine::TitleSettings>(Engine::TitleSettings::FromText(
                list.empty() ? "{}"
                             : R"({"HouseAdsViewSettings":{"EnabledGameTitles":)" + list + "}}",
                "settings.json")));
    }
    // The names of the visible icons, in the template's order, after one opening.
    std::vector<std::string> Open() {
        auto dialog = Load<GameListDialog>();
        if (!dialog.Get()) return {};
        dialog->Show();
        RunFor(0.5);
        std::vector<std::string> shown;
        for (auto& icon : dialog->gameIcons) {
            if (icon->Owner().ActiveInHierarchy()) shown.push_back(icon->Owner().Name());
            // Hidden icons are checked for a sprite too.
            auto* image = icon->Owner().GetComponent<Engine::UiImage>();
            EXPECT_NE(image->ActiveSprite(), nullptr) << icon->Owner().Name();
        }
        opened = dialog;
        return shown;
    }
    void CloseIt() {
        opened->Close();
        RunFor(0.6);
    }

    Engine::Handle<GameListDialog> opened;
};

// Doubles as the sort key for the template's order.
const std::vector<std::string> kAll = {"Mindspar",    "Inkloop",  "Forgeling", "Tilewhirl",
                                       "Blockpair3D", "Inkloop2", "Dunehop"};

}  // namespace

TEST_F(GameListDialogTest, SevenTitlesShowARandomSixInTemplateOrder) {
    UseTitles(
        R"(["Mindspar","Inkloop","Forgeling","Tilewhirl","Blockpair3D","Inkloop2","Dunehop"])");
    // Six of seven titles can be chosen in 7 ways. If these are equally likely, eight identical
    // openings happen once in 7^7 = 823,543 runs.
    std::set<std::vector<std::string>> seen;
    for (int i = 0; i < 8; ++i) {
        const auto shown = Open();
        ASSERT_EQ(shown.size(), 6u);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
            return std::find(kAll.begin(), kAll.end(), a) < std::find(kAll.begin(), kAll.end(), b);
        }));
        seen.insert(shown);
        CloseIt();
    }
    EXPECT_GT(seen.size(), 1u);  // the six differ between openings
}

TEST_F(GameListDialogTest, FewerTitlesShowExactlyThoseAndNoSettingKeepsTheTemplate) {
    // The setting names Dunehop first, but the dialog follows the template, where Inkloop comes
    // earlier.
    UseTitles(R"(["Dunehop","Inkloop"])");
    EXPECT_THAT(Open(), ElementsAre("Inkloop", "Dunehop"));
    CloseIt();
    UseTitles("");
    EXPECT_THAT(Open(), ElementsAreArray(kAll));
}

TEST_F(GameListDialogTest, ATapOpensTheStorePageAndAnEmptyAddressDoesNothing) {
    UseTitles(R"(["Tilewhirl","Forgeling"])");
    Open();
    Tap(*opened, "Body/Icons/Tilewhirl");
    auto* forgeling = Testing::Find(opened->Owner(), "Body/Icons/Forgeling");
    forgeling->GetComponent<GameInfo>()->androidStoreURL.clear();
    Tap(*opened, "Body/Icons/Forgeling");
    // The second tap adds no entry, because its address was cleared after the dialog opened.
    EXPECT_THAT(Testing::Calls(run.ServiceLines(), "url"),
                ElementsAre(R"(OpenURL ["market://details?id=com.example.tilewhirl","opened"])"));
}
