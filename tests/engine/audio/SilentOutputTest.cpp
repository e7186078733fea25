/*
 * Runs audio sources with no output at all and checks that their playing state and position still
 * follow the runtime's frames. The first test takes a half-second clip through pitch, pause, loop
 * and one-shot in one sequence, so each expected time builds on the ones before it. The others
 * check the fallback when no speakers can be opened, and that a second device is refused.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"

using namespace Engine;
using namespace Testing;

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(SilentOutputTest, SourcesKeepTimeWithTheFramesAndNothingComplains) {
    LoopbackRig silent(AudioOutput::None);
    TestRuntime& rig = silent.rig();
    auto clip = AudioClip::FromSamples("half", 2, 48000, Level(0.5f, 0.5, 48000));
    auto mixer = AudioMixer::FromJson(R"({"master": {"name": "Master"},
                                          "parameters": {"Volume": "Master"}})");
    auto& source = SceneObject::Create("Source").AddComponent<AudioSource>();
    source.SetOutputGroup(mixer->FindGroup("Master"));
    source.SetClip(clip);
    source.Play();
    // Silencing the group must not stop the clock: the source below still reaches 0.25 s.
    ASSERT_TRUE(mixer->SetFloat("Volume", -80));

    rig.RunFor(0.25);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.25, 1e-9);

    // Sound keeps to real time: a frozen game still hears its music move on.
    rig.runtime().SetTimeScale(0);
    source.SetPitch(2);
    // Pitch scales the clip's own position: 0.25 + 0.1 x 2 = 0.45.
    rig.RunFor(0.1);
    EXPECT_NEAR(source.Time(), 0.45, 1e-9);

    source.Pause();
    rig.RunFor(0.2);
    EXPECT_NEAR(source.Time(), 0.45, 1e-9);
    rig.runtime().SetPaused(true);
    source.UnPause();
    rig.RunFor(0.2);
    EXPECT_NEAR(source.Time(), 0.45, 1e-9) << "the application is still paused";
    rig.runtime().SetPaused(false);

    rig.Frame();  // 0.45 + 2 / 60 at pitch 2
    EXPECT_NEAR(source.Time(), 0.45 + 2 * kFrame, 1e-9);
    // Two more frames at pitch 2 would reach 0.55, beyond the 0.5 s clip, so it ends and its time
    // returns to 0.
    rig.Frames(2);  // past the end
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0);

    source.SetPitch(1);
    source.SetLoop(true);
    source.Play();
    // A looping 0.5 s clip run for 0.6 s wraps once and stands at 0.1.
    rig.RunFor(0.6);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.1, 1e-9);

    source.Stop();
    source.PlayOneShot(clip);
    rig.RunFor(0.4);
    EXPECT_TRUE(source.IsPlaying());
    rig.RunFor(0.2);
    EXPECT_FALSE(source.IsPlaying());

    // Filled with ones first, so that the zeros below prove Render wrote the whole buffer.
    std::vector<float> mix(256, 1.0f);
    silent.device().Render(mix);
    EXPECT_EQ(mix, std::vector<float>(256, 0.0f));
    EXPECT_TRUE(rig.Errors().empty());
    EXPECT_TRUE(rig.Lines().empty());
}

// With no sound card the speakers fall back to silence. The library reads its list of drivers
// once per process, so the child that proves it starts afresh.
TEST(SilentOutputTest, MissingSpeakersMeanSilenceNotAnError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child can report only through its exit code, so every check is folded into one flag. One
    // log line is expected here, where the silent rig above logs none.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            TestRuntime rig;
            AudioDevice& device = AudioDevice::Current();
            auto& source = SceneObject::Create("Source").AddComponent<AudioSource>();
            source.SetClip(AudioClip::FromSamples("tone", 1, 48000, Sine(440, 0.5, 1, 48000, 1)));
            source.Play();
            rig.RunFor(0.5);
            const bool fine = device.Output() == AudioOutput::None && source.IsPlaying() &&
                              std::abs(source.Time() - 0.5) < 1e-9 && rig.Errors().empty() &&
                              rig.Lines().size() == 1;
            std::exit(fine ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SilentOutputTest, ADeviceOpensOncePerRuntime) {
    LoopbackRig silent(AudioOutput::None);
    EXPECT_EQ(&AudioDevice::Current(), &silent.device());
    EXPECT_THROW(AudioDevice::Open(AudioOutput::Loopback), InvalidOperationException);
}

}  // namespace
