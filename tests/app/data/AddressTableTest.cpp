/*
 * Tests the script that turns a folder of assets into a header of address constants, and the table
 * the build made with it. The fixture writes a made-up asset folder, runs the script on it and
 * searches the resulting header as text. The remaining tests compare the compiled table with the
 * files on disk, look it up through the registry, and read the generated header for the order of
 * its rows, which the compiled table does not keep.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "app/data/Constants.h"
#include "orvenna/game-framework/AddressTableRegistry.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using App::Data::Constants;
using Orvenna::GameFramework::AddressTableRegistry;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::filesystem::path SourceAssets() {
    // Linux's link to the running program locates the build folder wherever the test is started
    // from: a program at /b/tests/run gives /b. Resolving `assets` there follows any symbolic
    // link, and Generate relies on the result lying directly in the source root. A missing folder
    // makes canonical throw.
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    return std::filesystem::canonical(build / "assets");
}

std::string Lower(std::string text) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char holding a byte above 127 may have.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Runs the table's generator over a folder of empty files and returns the header it writes.
class AddressTableGeneratorTest : public ::testing::Test {
protected:
    std::string Generate() {
        const auto script = SourceAssets().parent_path() / "src/app/data/address_table.py";
        // -B keeps Python from writing bytecode files into the source tree, and the quotes keep
        // paths with spaces in one piece. A script that fails must surface from here as
        // std::runtime_error, which the test of clashing identifiers relies on.
        Testing::Shell("python3 -B '" + script.string() + "' '" +
                       (folder / "Constants.h").string() + "' '" + (folder / "assets").string() +
                       "'");
        return folder.Read("Constants.h");
    }
    void Add(const std::string& relative) { folder.Write("assets/" + relative, "{}"); }
    // The order of the rows: where each address stands in the Addresses list.
    std::size_t Row(const std::string& header, const std::string& address) {
        // The closing quote in the pattern keeps an address from matching a longer one that starts
        // with it. An address without a folder is also its own name, so the first hit is the right
        // one only because Addresses stands before Names. A missing address is reported and gives
        // npos, which sorts after every real row.
        auto at = header.find("= \"" + address + "\";");
        EXPECT_NE(at, std::string::npos) << address;
        return at;
    }

    Testing::TemporaryFolder folder;
};

TEST_F(AddressTableGeneratorTest, IdentifiersNamesAndOrderFollowTheAddresses) {
    struct Case {
        const char* file;
        const char* identifier;
        const char* address;
        const char* name;
    };
    // Together the rows pin down the naming: extensions go, even a double one like .asset.json,
    // and separators go while the letter after them is raised, so "map_bar_base 2" ends in
    // MapBarBase2. A package's Runtime folder is left out, but a Runtime folder at the top stays.
    // One package has a short prefix of its own, and the other spells out its path.
    const Case cases[] = {
        {"Packages/com.orvenna.view/Runtime/Sprites/UI/Dialog/popup_window.png",
         "OVCoreViewSpritesUIDialogPopupWindow",
         "Packages/com.orvenna.view/Runtime/Sprites/UI/Dialog/popup_window", "popup_window"},
        {"Packages/com.engine.render/Runtime/Shaders/Lit.json", "PackagesComEngineRenderShadersLit",
         "Packages/com.engine.render/Runtime/Shaders/Lit", "Lit"},
        {"Assets/App/Res/Fonts/home_stage_number.fontsettings", "AssetsAppResFontsHomeStageNumber",
         "Assets/App/Res/Fonts/home_stage_number", "home_stage_number"},
        {"Audio/SE/se_player_jump_long.wav", "AudioSESePlayerJumpLong",
         "Audio/SE/se_player_jump_long", "se_player_jump_long"},
        {"Images/map_bar_base 2.svg", "ImagesMapBarBase2", "Images/map_bar_base 2",
         "map_bar_base 2"},
        {"Audio/Master.asset.json", "AudioMaster", "Audio/Master", "Master"},
        {"Title.json", "Title", "Title", "Title"},
        {"Runtime/Keep.json", "RuntimeKeep", "Runtime/Keep", "Keep"},
    };
    for (const auto& c : cases) Add(c.file);
    for (const char* other : {"custom_item.json", "CustomizeDialog.json", "S_108.json",
                              "Sentry/SentryOptions.json", "Kit/Panel.svg"}) {
        Add(other);
    }
    // Read by their owners, not assets of their own.
    for (const char* skipped : {"lang/en", "settings.json", "Kit/Panel.sprite.json"}) Add(skipped);

    const std::string header = Generate();
    for (const auto& c : cases) {
        EXPECT_THAT(header, HasSubstr(fmt::format("std::string_view {} = \"{}\";", c.identifier,
                                                  c.address)));
        EXPECT_THAT(header,
                    HasSubstr(fmt::format("std::string_view {} = \"{}\";", c.identifier, c.name)));
    }
    // The 8 cases and the 5 other files make 13; the three skipped files must not be counted.
    EXPECT_THAT(header, HasSubstr("kCount = 13;"));
    EXPECT_THAT(header, Not(HasSubstr("\"lang/en\"")));
    EXPECT_THAT(header, Not(HasSubstr("settings")));
    // By bytes a capital C would come before a small c and turn this pair round. Folded to small
    // letters, the two part at '_' and 'i', and '_' is the lower byte. The next pair shows that
    // folding is to small letters, as '_' would come after a capital E.
    EXPECT_LT(Row(header, "custom_item"), Row(header, "CustomizeDialog"));
    EXPECT_LT(Row(header, "S_108"), Row(header, "Sentry/SentryOptions"));
    EXPECT_LT(Row(header, "Audio/SE/se_player_jump_long"), Row(header, "custom_item"));
}

TEST_F(AddressTableGeneratorTest, TwoAddressesWithOneIdentifierStopTheBuild) {
    // The hyphen and the underscore both vanish from identifiers, so the two files would declare
    // the same constant.
    Add("Cars/player-car.json");
    Add("Cars/player_car.json");
    EXPECT_THROW(Generate(), std::runtime_error);
}

// The table the build made of the shipped assets.
TEST(AddressTableTest, TheShippedTableHasEveryAssetOnceInOrderAndIsRegistered) {
    const auto& table = Constants::AAS::AddressToName();
    // A map keeps one entry per key, so an address listed twice would leave the table smaller than
    // the count.
    EXPECT_EQ(static_cast<int>(table.size()), Constants::AAS::kCount);
    EXPECT_EQ(table.at("Dialog/DialogMaster"), "DialogMaster");
    EXPECT_EQ(Constants::AAS::Addresses::SystemTexturesAppIcon, "System/Textures/AppIcon");
    EXPECT_EQ(Constants::AAS::Names::SystemTexturesAppIcon, "AppIcon");
    EXPECT_EQ(Constants::AAS::Addresses::DialogDialogMaster, "Dialog/DialogMaster");

    // Every row names a file of the shipped or the generated content.
    const auto generated =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "generated";
    for (const auto& [address, name] : table) {
        bool found = false;
        for (const auto& root : {SourceAssets(), generated}) {
            const auto file = root / address;
            // The error code lets a folder that exists under only one of the two roots count as
            // empty instead of throwing. Addresses have no extension, so files are matched by name
            // plus a dot; the dot keeps "Lit" from accepting a file such as "LitGlass.json".
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error))
                found = found || entry.path().filename().string().starts_with(
                                     file.filename().string() + ".");
        }
        EXPECT_TRUE(found) << address;
        EXPECT_EQ(name, std::filesystem::path(address).filename().string());
    }
    EXPECT_TRUE(table.contains("Audio/SE/se_car_horn_03")) << "generated sounds are assets too";
    EXPECT_TRUE(table.contains("Scenes/S_001"));

    const auto* registered = AddressTableRegistry::Find(AddressTableRegistry::kAppAddressTable);
    ASSERT_NE(registered, nullptr);
    // The registry must hold this very table, not a copy. The lookups after it fix how a miss
    // looks: an empty string for an unknown name, null for an unknown table.
    EXPECT_EQ(registered, &table);
    EXPECT_EQ(AddressTableRegistry::FindAddressByName(*registered, "DialogMaster"),
              "Dialog/DialogMaster");
    EXPECT_EQ(AddressTableRegistry::FindAddressByName(*registered, "NoSuchDialog"), "");
    EXPECT_EQ(AddressTableRegistry::Find("App.Data.Elsewhere"), nullptr);
}

TEST(AddressTableTest, TheGeneratedRowsStandInCaseBlindOrder) {
    // The header lists the rows in order; the dictionary is ordered by byte, so read the file.
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    const std::string header = Testing::ReadText(build / "generated-src/app/data/Constants.h");
    ASSERT_FALSE(header.empty());
    std::vector<std::string> addresses;
    const auto start = header.find("struct Addresses");
    const auto end = header.find("struct Names");
    // The search also ends when nothing more is found, since npos is greater than any `end`. The
    // offset 3 skips the equals sign, the space and the opening quote: with the match at 10, Title
    // starts at 13, its closing quote is at 18, and the length is 18 - 10 - 3 = 5.
    for (auto at = header.find("= \"", start); at < end; at = header.find("= \"", at + 1)) {
        addresses.push_back(header.substr(at + 3, header.find('"', at + 3) - at - 3));
    }
    ASSERT_EQ(static_cast<int>(addresses.size()), Constants::AAS::kCount);
    EXPECT_TRUE(std::ranges::is_sorted(
        addresses, [](const auto& a, const auto& b) { return Lower(a) < Lower(b); }));
}

}  // namespace
