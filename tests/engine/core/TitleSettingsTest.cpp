/*
 * Checks typed lookups on parsed JSON settings: a value of a fitting type comes back, an absent or
 * null one gives the caller's default, and one of the wrong type throws. Text goes in directly
 * through FromText, which also takes a name for use in errors, or from a temporary file through
 * Load. On both ways in, trouble is a LoadException whose message is expected to name the file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/core/TitleSettings.h"
#include "support/engine/TemporaryFolder.h"

using namespace Engine;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Two levels: a class name, then its fields. The null field and the class without fields exist for
// the default cases below.
const char* kSettings = R"({
  "MaxSettings": {"sdkKey": "abc", "bannerSeconds": 30, "volume": 0.5, "testMode": true,
                  "units": ["banner", "video"], "unset": null},
  "Empty": {}
})";

TEST(TitleSettingsTest, ReadsEachTypeAndGivesTheDefaultForWhatIsMissing) {
    const auto settings = TitleSettings::FromText(kSettings, "settings.json");
    EXPECT_EQ(settings.GetString("MaxSettings", "sdkKey"), "abc");
    EXPECT_EQ(settings.GetInt("MaxSettings", "bannerSeconds"), 30);
    EXPECT_EQ(settings.GetFloat("MaxSettings", "volume"), 0.5f);
    // A whole number may be read as a float. The reverse is stricter: the next test expects 1.5
    // read as an int to throw.
    EXPECT_EQ(settings.GetFloat("MaxSettings", "bannerSeconds"), 30.0f);
    EXPECT_TRUE(settings.GetBool("MaxSettings", "testMode"));
    EXPECT_THAT(settings.GetStringList("MaxSettings", "units"), ElementsAre("banner", "video"));
    EXPECT_TRUE(settings.Has("MaxSettings", "sdkKey"));

    EXPECT_EQ(settings.GetString("MaxSettings", "missing", "fallback"), "fallback");
    // A JSON null counts as absent, so it yields the default and makes Has false instead of being
    // a type error.
    EXPECT_EQ(settings.GetString("MaxSettings", "unset", "fallback"), "fallback");
    EXPECT_FALSE(settings.Has("MaxSettings", "unset"));
    EXPECT_EQ(settings.GetInt("Empty", "x", 7), 7);
    EXPECT_EQ(settings.GetFloat("NoSuchClass", "x", 1.5f), 1.5f);
    EXPECT_TRUE(settings.GetBool("NoSuchClass", "x", true));
    EXPECT_THAT(settings.GetStringList("NoSuchClass", "x", {"a"}), ElementsAre("a"));
    EXPECT_FALSE(settings.Has("NoSuchClass", "sdkKey"));
    // An object built without any text still answers lookups, with the default each time.
    EXPECT_EQ(TitleSettings().GetInt("MaxSettings", "bannerSeconds", -1), -1);
}

TEST(TitleSettingsTest, AValueOfTheWrongTypeNamesTheFileAndTheField) {
    // Each field clashes with the lookup made on it below. The value of "big" is whole, but
    // 3000000000 is above 2147483647, the largest 32-bit int, so it has to throw rather than wrap.
    // In "list" a single bad element spoils the whole list.
    const auto settings = TitleSettings::FromText(
        R"({"S": {"text": 1, "number": "1", "fraction": 1.5, "big": 3000000000,
                  "flag": "true", "list": ["a", 2], "notList": "a"}})",
        "assets/settings.json");
    const std::vector<std::function<void()>> lookups = {
        [&] { settings.GetString("S", "text"); },
        [&] { settings.GetInt("S", "number"); },
        [&] { settings.GetInt("S", "fraction"); },
        [&] { settings.GetInt("S", "big"); },
        [&] { settings.GetFloat("S", "number"); },
        [&] { settings.GetBool("S", "flag"); },
        [&] { settings.GetStringList("S", "list"); },
        [&] { settings.GetStringList("S", "notList"); },
    };
    // ADD_FAILURE records and goes on, so one lookup that fails to throw doesn't hide the rest;
    // the index tells which it was.
    for (std::size_t i = 0; i < lookups.size(); ++i) {
        try {
            lookups[i]();
            ADD_FAILURE() << "lookup " << i << " did not throw";
        } catch (const LoadException& error) {
            EXPECT_THAT(error.Message(), AllOf(HasSubstr("assets/settings.json"), HasSubstr("S.")))
                << "lookup " << i;
        }
    }
}

TEST(TitleSettingsTest, AMalformedOrMissingFileIsALoadExceptionNamingIt) {
    Testing::TemporaryFolder folder;
    // In order: no text, a cut-off object, a root that is an array, a root that is a string, a
    // class whose value isn't an object, and a number beyond the range of a double.
    for (const char* content :
         {"", "{", "[]", "\"MaxSettings\"", R"({"MaxSettings": "key"})", "{\"A\": 1e999}"}) {
        folder.Write("settings.json", content);
        try {
            TitleSettings::Load(folder.Path() / "settings.json");
            ADD_FAILURE() << "loaded " << content;
        } catch (const LoadException& error) {
            EXPECT_THAT(error.Message(), HasSubstr("settings.json")) << content;
        }
    }
    EXPECT_THROW(TitleSettings::Load(folder.Path() / "absent.json"), LoadException);

    // The same path now holds good text and loads, so the failures above came from the content.
    folder.Write("settings.json", kSettings);
    EXPECT_EQ(
        TitleSettings::Load(folder.Path() / "settings.json").GetString("MaxSettings", "sdkKey"),
        "abc");
}

TEST(TitleSettingsTest, TheShippedFileLoads) {
    // Test programs sit in tests/ beside the build's link to the assets.
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    // The path comes from the running program's own location, so the test doesn't depend on the
    // working directory.
    EXPECT_NO_THROW(TitleSettings::Load(build / "assets" / "settings.json"));
}

}  // namespace
