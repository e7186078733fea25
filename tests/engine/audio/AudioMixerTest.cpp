/*
 * Builds mixers from JSON text and checks the gains that result from the group tree, the named
 * parameters that change them, and the errors for bad descriptions. A group's gain is the product
 * of its own and those of the groups above it, so a change through a parameter shows in the groups
 * below. The version number is read before and after calls to tell a real change from a refused
 * one.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Exception.h"

using namespace Engine;

namespace {

// "Effects" gives no volume and so counts as 0 dB. The parameters map a public name to a group,
// and "Voices" has none.
const char* const kMixer = R"({
  "master": {"name": "Master", "volume": -3, "groups": [
    {"name": "Music", "volume": -6},
    {"name": "Effects", "groups": [{"name": "Voices", "volume": 6}]}]},
  "parameters": {"BgmVolume": "Music", "SeVolume": "Effects"}
})";

// The plain formula, kept apart from the mixer's own conversion to check it independently. Unlike
// that one it has no cut to zero at -80.
float Db(float decibels) {
    return std::pow(10.0f, decibels / 20.0f);
}

TEST(AudioMixerTest, GroupsFormATreeWhoseVolumesMultiplyDownward) {
    auto mixer = AudioMixer::FromJson(kMixer);
    const AudioMixerGroup& master = mixer->Master();
    EXPECT_EQ(master.Name(), "Master");
    ASSERT_EQ(master.Groups().size(), 2u);
    EXPECT_EQ(master.Groups()[0]->Name(), "Music");
    EXPECT_EQ(master.Groups()[1]->Groups()[0]->Name(), "Voices");

    auto voices = mixer->FindGroup("Voices");
    ASSERT_TRUE(voices);
    EXPECT_EQ(voices->Parent()->Name(), "Effects");
    EXPECT_FLOAT_EQ(voices->Volume(), 6);
    // Gains multiply where decibels add: -3 + 0 + 6 = +3 dB, a gain of about 1.41.
    EXPECT_FLOAT_EQ(voices->Gain(), Db(-3) * Db(0) * Db(6));
    EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->Gain(), Db(-9));
    EXPECT_EQ(mixer->FindGroup("Drums"), nullptr);

    // Turning a group down turns down everything below it, and only that.
    const auto version = mixer->Version();
    ASSERT_TRUE(mixer->SetFloat("SeVolume", -80));
    EXPECT_NE(mixer->Version(), version);
    // Exactly zero, because the parent at -80 dB has a gain of 0 and the group's own +6 dB cannot
    // lift that.
    EXPECT_EQ(voices->Gain(), 0.0f);
    EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->Gain(), Db(-9));

    // A group found keeps its mixer alive.
    mixer.reset();
    // `voices` is now the only holder left in this test, so the mixer and its whole tree must live
    // on through it.
    EXPECT_EQ(voices->Mixer().Master().Name(), "Master");
}

TEST(AudioMixerTest, ParametersAreClampedDecibelsAndUnknownOnesChangeNothing) {
    auto mixer = AudioMixer::FromJson(kMixer);
    float value = 1;
    ASSERT_TRUE(mixer->GetFloat("BgmVolume", value));
    EXPECT_FLOAT_EQ(value, -6);

    // The range is -80 to 20 dB, and a value outside it is moved to the nearer end. NaN has no
    // nearer end and becomes silence. The row with 20 must stay last, as the gain check after the
    // loop relies on it.
    const struct {
        float set;
        float read;
    } cases[] = {{-12.5f, -12.5f},
                 {30, 20},
                 {-200, -80},
                 {std::numeric_limits<float>::quiet_NaN(), -80},
                 {-std::numeric_limits<float>::infinity(), -80},
                 {20, 20}};
    for (const auto& c : cases) {
        ASSERT_TRUE(mixer->SetFloat("BgmVolume", c.set));
        ASSERT_TRUE(mixer->GetFloat("BgmVolume", value));
        EXPECT_FLOAT_EQ(value, c.read) << "set " << c.set;
    }
    // The last case left "Music" at 20 dB, a factor of 10, under a master at -3 dB: about 7.08.
    EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->Gain(), Db(-3) * 10);

    const auto version = mixer->Version();
    EXPECT_FALSE(mixer->SetFloat("Music", 0)) << "parameters are not group names";
    // A recognisable value, to show that a failed GetFloat leaves the caller's variable alone.
    value = 7;
    EXPECT_FALSE(mixer->GetFloat("VoiceVolume", value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(mixer->Version(), version);

    EXPECT_EQ(AudioMixer::DecibelsToGain(0), 1.0f);
    EXPECT_NEAR(AudioMixer::DecibelsToGain(-6), 0.501187f, 1e-6f);
    // The formula alone would give 0.0001 here; the bottom of the range is cut to true silence,
    // while -79.9 still gives a small positive gain.
    EXPECT_EQ(AudioMixer::DecibelsToGain(-80), 0.0f);
    EXPECT_GT(AudioMixer::DecibelsToGain(-79.9f), 0.0f);
}

TEST(AudioMixerTest, ABadDescriptionNamesTheFileAndTheField) {
    // Each message starts with the path to the offending field, with array positions counted from
    // 0. 1e999 is too large for a double and already fails as JSON, while 21 parses but exceeds
    // the 20 dB limit. The case of the second "M" sits two levels below the first, so names must
    // be unique in the whole tree, not just among siblings.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {"{", "malformed JSON"},
        {R"({"master": {"name": "M", "volume": 1e999}})", "malformed JSON"},
        {"[]", "(top): must be an object"},
        {"{}", "master: missing"},
        {R"({"master": {"name": "M"}, "groupz": []})", "groupz: unknown field"},
        {R"({"master": {"name": "M", "colume": 1}})", "master.colume: unknown field"},
        {R"({"master": {}})", "master.name: must be a non-empty string"},
        {R"({"master": {"name": ""}})", "master.name: must be a non-empty string"},
        {R"({"master": {"name": "M", "volume": "loud"}})", "master.volume: must be a number"},
        {R"({"master": {"name": "M", "volume": 21}})", "master.volume: must be a number"},
        {R"({"master": {"name": "M", "groups": {}}})", "master.groups: must be an array"},
        {R"({"master": {"name": "M", "groups": [{"name": "A"}, 3]}})",
         "master.groups[1]: must be an object"},
        {R"({"master": {"name": "M", "groups": [{"name": "A", "groups": [{"name": "M"}]}]}})",
         "master.groups[0].groups[0].name: a second group named \"M\""},
        {R"({"master": {"name": "M"}, "parameters": []})", "parameters: must be an object"},
        {R"({"master": {"name": "M"}, "parameters": {"V": "Nope"}})",
         "parameters.V: no group is named \"Nope\""},
        {R"({"master": {"name": "M"}, "parameters": {"V": 1}})", "parameters.V: must name a group"},
    };
    for (const auto& c : cases) {
        try {
            AudioMixer::FromJson(c.json, "mixers/Main.json");
            ADD_FAILURE() << c.json << " loaded";
        } catch (const LoadException& error) {
            // Searched for as one piece, so the file name must stand directly before the field's
            // path.
            EXPECT_NE(error.Message().find(std::string("mixers/Main.json: ") + c.message),
                      std::string::npos)
                << error.Message();
        }
    }
}

}  // namespace
