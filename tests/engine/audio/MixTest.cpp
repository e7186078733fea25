#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "support/AllocationCounter.h"

using namespace Engine;
using namespace Testing;

namespace {

constexpr int kRate = LoopbackRig::kRate;

[[maybe_unused]] const char* const kMixer = R"({
  "master": {"name": "Master", "groups": [
    {"name": "Music"},
    {"name": "Effects", "groups": [{"name": "Voices"}]}]},
  "parameters": {"MasterVolume": "Master", "BgmVolume": "Music", "SeVolume": "Effects",
                 "VoiceVolume": "Voices"}
})";

std::shared_ptr<const AudioClip> Clip(const std::vector<float>& samples, int channels = 2) {
    return AudioClip::FromSamples("test", channels, kRate, samples);
}

AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip, bool loop = false) {
    auto& source = SceneObject::Create("Source").AddComponent<AudioSource>();
    source.SetLoop(loop);
    source.SetClip(std::move(clip));
    source.Play();
    return source;
}

float Peak(std::span<const float> mix) {
    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::abs(s));
    return peak;
}

class MixTest : public ::testing::Test {
protected:
    LoopbackRig loop;
};

// The output eases every change of gain, and a start other than at the beginning, over its
// first 2048 frames.
constexpr int kRampFrames = 2048;
constexpr float kRampSeconds = static_cast<float>(kRampFrames) / kRate;

std::span<const float> AfterRamp(std::span<const float> mix) {
    return mix.subspan(2 * kRampFrames);
}

// The first sample at or after `from` (seconds) that differs from `value`, as a time; -1 if none.
double FirstChange(std::span<const float> mix, double from, float value, float tolerance) {
    for (auto i = static_cast<std::size_t>(from * kRate) * 2; i < mix.size(); i += 2) {
        if (std::abs(mix[i] - value) > tolerance) return static_cast<double>(i / 2) / kRate;
    }
    return -1;
}

TEST_F(MixTest, GroupVolumesScaleTheirSourcesAndEveryGroupBelow) {
    auto mixer = AudioMixer::FromJson(kMixer);
    // A full-scale stereo sine at 0.5 has an RMS of 0.5 / sqrt(2) on each side; a mono clip
    // plays at the same level on both.
    const double full = 0.5 / std::sqrt(2.0);
    struct Case {
        const char* group;
        std::vector<std::pair<const char*, float>> settings;
        double factor;
    };
    const Case cases[] = {
        {nullptr, {}, 1.0},
        {"Music", {}, 1.0},
        {"Music", {{"BgmVolume", -6.0f}}, 0.501187},
        {"Music", {{"BgmVolume", 6.0f}}, 1.995262},
        {"Voices", {{"SeVolume", -6.0f}}, 0.501187},
        {"Voices", {{"SeVolume", -6.0f}, {"VoiceVolume", -6.0f}}, 0.251189},
        {"Voices", {{"MasterVolume", -20.0f}, {"BgmVolume", -80.0f}}, 0.1},
    };
    for (int channels : {2, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << channels << " channels, group " << (c.group ? c.group : "none") << ", "
                         << c.settings.size() << " settings");
            for (const char* parameter : {"MasterVolume", "BgmVolume", "SeVolume", "VoiceVolume"})
                ASSERT_TRUE(mixer->SetFloat(parameter, 0));
            for (const auto& [parameter, decibels] : c.settings)
                ASSERT_TRUE(mixer->SetFloat(parameter, decibels));

            auto& source = MakeSource(Clip(Sine(1000, 0.5, 0.5, kRate, channels), channels));
            source.SetOutputGroup(c.group ? mixer->FindGroup(c.group) : nullptr);
            const auto mix = loop.Render(0.25);
            EXPECT_NEAR(Rms(mix, 0) / full, c.factor, 1e-4);
            EXPECT_NEAR(Rms(mix, 1) / full, c.factor, 1e-4);
            SceneObject::DestroyImmediate(source.Owner());
        }
    }
}

TEST_F(MixTest, AGroupTurnedDownToMinusEightyIsSilentAndComesBack) {
    auto mixer = AudioMixer::FromJson(kMixer);
    auto& music = MakeSource(Clip(Sine(440, 0.8, 1, kRate)), true);
    music.SetOutputGroup(mixer->FindGroup("Music"));
    auto& effect = MakeSource(Clip(Level(0.25f, 1, kRate)), true);
    effect.SetOutputGroup(mixer->FindGroup("Effects"));

    ASSERT_TRUE(mixer->SetFloat("BgmVolume", -80));
    EXPECT_FLOAT_EQ(Peak(loop.Render(0.1)), 0.25f) << "only the effect is heard";
    EXPECT_TRUE(music.IsPlaying()) << "a silent group still plays";

    ASSERT_TRUE(mixer->SetFloat("MasterVolume", -120)) << "below the range clamps to silence";
    float decibels = 0;
    ASSERT_TRUE(mixer->GetFloat("MasterVolume", decibels));
    EXPECT_EQ(decibels, AudioMixer::kMinimumDecibels);
    auto mix = loop.Render(0.1);
    EXPECT_GT(Peak(mix), 0.0f) << "fades out";
    EXPECT_EQ(Peak(AfterRamp(mix)), 0.0f);

    ASSERT_TRUE(mixer->SetFloat("MasterVolume", 0));
    ASSERT_TRUE(mixer->SetFloat("BgmVolume", 0));
    EXPECT_NEAR(Peak(loop.Render(0.1)), 1.05f, 0.001f) << "both sound again";
}

TEST_F(MixTest, PauseHoldsThePlaceAndSeekingMovesIt) {
    // A ramp's level is its position: at t seconds into a one-second ramp it reads t.
    auto& source = MakeSource(Clip(Ramp(1, kRate)));
    auto mix = loop.Render(0.25);
    EXPECT_NEAR(source.Time(), 0.25, 1e-4);
    EXPECT_NEAR(mix[mix.size() - 2], 0.25f, 1e-3f);

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Peak(loop.Render(0.1)), 0.0f);
    EXPECT_NEAR(source.Time(), 0.25, 1e-4);

    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    mix = loop.Render(0.05);
    EXPECT_NEAR(mix[0], 0.25f, 1e-3f) << "goes on where it was";

    source.SetTime(0.75);
    EXPECT_NEAR(source.Time(), 0.75, 1e-4);
    mix = loop.Render(0.05);
    EXPECT_NEAR(mix[0], 0.75f, 1e-3f);
    EXPECT_NEAR(source.Time(), 0.80, 1e-4);

    // Seeking while paused moves the place it resumes from.
    source.Pause();
    source.SetTime(0.5);
    EXPECT_EQ(Peak(loop.Render(0.05)), 0.0f);
    source.UnPause();
    EXPECT_NEAR(loop.Render(0.01)[0], 0.5f, 1e-3f);

    // Stopped, a seek sets where the next Play starts.
    source.Stop();
    EXPECT_EQ(source.Time(), 0);
    source.SetTime(0.9);
    source.Play();
    EXPECT_NEAR(source.Time(), 0.9, 1e-4);
    mix = loop.Render(0.1);
    EXPECT_LT(mix[0], 0.01f) << "fades in from a place other than the start";
    EXPECT_NEAR(AfterRamp(mix)[0], 0.9f + kRampSeconds, 1e-3f);
}

TEST_F(MixTest, ALoopWrapsAroundAndAPlainClipEnds) {
    auto& looped = MakeSource(Clip(Ramp(0.25, kRate)), true);
    auto mix = loop.Render(0.6);
    // The ramp starts again at 0.25 and 0.5 s.
    EXPECT_NEAR(mix[(kRate / 4 - 1) * 2], 1.0f, 1e-3f);
    EXPECT_EQ(mix[kRate / 4 * 2], 0.0f);
    EXPECT_EQ(mix[kRate / 2 * 2], 0.0f);
    EXPECT_NEAR(looped.Time(), 0.1, 1e-4);
    EXPECT_TRUE(looped.IsPlaying());
    looped.Stop();

    auto& once = MakeSource(Clip(Level(0.5f, 0.25, kRate)));
    mix = loop.Render(0.5);
    EXPECT_NEAR(FirstChange(mix, 0, 0.5f, 1e-6f), 0.25, 1.0 / kRate);
    EXPECT_EQ(Peak(std::span(mix).subspan(kRate / 4 * 2)), 0.0f);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(once.Time(), 0);
}

TEST_F(MixTest, OneShotsAddUpOverTheClipAndEndByThemselves) {
    auto& source = MakeSource(Clip(Level(0.1f, 1, kRate)), true);
    source.SetVolume(0.5f);
    auto shortShot = Clip(Level(0.2f, 0.1, kRate));
    auto longShot = Clip(Level(0.4f, 0.2, kRate));
    source.PlayOneShot(shortShot);
    source.PlayOneShot(longShot, 0.5f);
    source.PlayOneShot(shortShot, 2.0f);
    // 0.5 x (0.1 + 0.2 + 0.4 x 0.5 + 0.2 x 2), then without the short ones, then the clip alone.
    auto mix = loop.Render(0.3);
    EXPECT_NEAR(mix[2 * 100], 0.45f, 1e-5f);
    EXPECT_NEAR(FirstChange(mix, 0, 0.45f, 1e-5f), 0.1, 1.0 / kRate);
    EXPECT_NEAR(mix[2 * (kRate / 10 + 100)], 0.15f, 1e-5f);
    EXPECT_NEAR(FirstChange(mix, 0.1, 0.15f, 1e-5f), 0.2, 1.0 / kRate);
    EXPECT_NEAR(mix.back(), 0.05f, 1e-5f);

    // Ended one-shots lend their voices to the next ones.
    const std::size_t voices = loop.device().VoiceCount();
    source.PlayOneShot(shortShot);
    source.PlayOneShot(shortShot);
    EXPECT_EQ(loop.device().VoiceCount(), voices);

    // Stopping the source stops its one-shots too.
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Peak(loop.Render(0.05)), 0.0f);

    // A one-shot alone keeps the source playing until it ends.
    source.PlayOneShot(shortShot);
    EXPECT_TRUE(source.IsPlaying());
    loop.Render(0.15);
    EXPECT_FALSE(source.IsPlaying());
}

// Voices made ahead, as a stage loads: the first play of the clip and of the one-shots then
// makes none, and they sound as the ones made on demand do.
TEST_F(MixTest, APreparedSourcePlaysItsFirstSoundsWithoutAllocating) {
    auto clip = Clip(Level(0.1f, 1, kRate));
    auto shot = Clip(Level(0.2f, 0.1, kRate));
    // The device's buffers of the clips, made at their first play anywhere.
    auto& other = MakeSource(clip);
    other.PlayOneShot(shot);
    other.Stop();
    auto& source = SceneObject::Create("Source").AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(clip);
    source.PrepareVoices(2);
    const std::size_t voices = loop.device().VoiceCount();
    const std::uint64_t made = Testing::AllocationsDuring([&] {
        source.Play();
        source.PlayOneShot(shot);
        source.PlayOneShot(shot);
    });
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(loop.device().VoiceCount(), voices);
    const auto mix = loop.Render(0.05);
    EXPECT_NEAR(mix[2 * 100], 0.5f, 1e-5f) << "the clip and both one-shots";
}

TEST_F(MixTest, ASourceSoundsOnlyWhileActiveAndEnabled) {
    auto clip = Clip(Level(0.3f, 1, kRate));
    auto& object = SceneObject::Create("Jingle");
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetLoop(true);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "an inactive source cannot play";
    EXPECT_EQ(loop.rig().Lines().size(), 1u) << "and says so";

    object.SetActive(true);  // playOnAwake
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(Peak(loop.Render(0.05)), 0.3f);

    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Peak(loop.Render(0.05)), 0.0f);

    source.SetPlayOnAwake(false);
    source.SetEnabled(true);
    EXPECT_EQ(Peak(loop.Render(0.05)), 0.0f);
    source.PlayOneShot(clip);
    source.Play();
    EXPECT_GT(loop.device().VoiceCount(), 0u);

    SceneObject::Destroy(object);
    loop.rig().Frame();
    EXPECT_EQ(loop.device().VoiceCount(), 0u);
    EXPECT_EQ(Peak(loop.Render(0.05)), 0.0f);
}

TEST_F(MixTest, APausedApplicationPausesEverySoundWhereItIs) {
    auto& music = MakeSource(Clip(Ramp(1, kRate)));
    auto& effect = MakeSource(Clip(Level(0.5f, 1, kRate)));
    effect.Pause();  // paused by the game: stays paused after the application resumes
    loop.Render(0.2);

    loop.rig().runtime().SetPaused(true);
    EXPECT_EQ(Peak(loop.Render(0.1)), 0.0f);
    EXPECT_NEAR(music.Time(), 0.2, 1e-4);
    // What starts while the application is paused waits for it.
    auto& late = MakeSource(Clip(Level(0.25f, 1, kRate)));
    EXPECT_EQ(Peak(loop.Render(0.1)), 0.0f);

    loop.rig().runtime().SetPaused(false);
    const auto mix = loop.Render(0.01);
    EXPECT_NEAR(mix[0], 0.2f + 0.25f, 1e-3f) << "the ramp and the late one; not the effect";
    EXPECT_TRUE(late.IsPlaying());
    EXPECT_FALSE(effect.IsPlaying());
}

// Clips outlive runtimes (a test's, or an asset cache's); each device makes its own copies, and
// drops them once the clip is gone.
TEST(MixAcrossRuntimesTest, AClipPlaysOnEachNewDeviceAndLeavesWithItsLastUser) {
    auto clip = Clip(Level(0.375f, 0.5, kRate));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        LoopbackRig loop;
        auto& source = MakeSource(clip);
        EXPECT_FLOAT_EQ(Peak(loop.Render(0.1)), 0.375f);
        EXPECT_EQ(loop.device().BufferBytes(), clip->Data().size());
        if (run == 1) {
            auto once = Clip(Level(0.25f, 0.05, kRate));
            source.PlayOneShot(once);
            const auto bytes = loop.device().BufferBytes();
            EXPECT_EQ(bytes, clip->Data().size() + once->Data().size());
            once.reset();
            loop.Render(0.1);  // the one-shot ends; its voice still holds the clip
            source.PlayOneShot(clip);
            loop.rig().Frame();
            EXPECT_EQ(loop.device().BufferBytes(), clip->Data().size());
        }
    }
}

}  // namespace
