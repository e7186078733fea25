/*
 * Tests background music, sound effects and mixer volumes without a real audio output, using
 * generated tones so that lengths and levels are known. A loader reads a master file that lists
 * clips with their volume scales; the service takes its mixer and clips from the loader and plays
 * music through a main and a sub source. Fades advance with the frames the tests run, so the
 * expected volumes follow from elapsed time and the track's scale. A playback test has to call
 * Start first, which initialises the service and then preloads the clips.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/RunPreferences.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/base/ServiceLocator.h"
#include "support/engine/LoadError.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"
#include "support/orvenna/FrameworkRun.h"

using namespace Orvenna::AV;
using Orvenna::Base::Service::ServiceLocator;
using ::testing::FloatNear;

namespace {

// A second of a sine tone as a 16-bit mono WAV.
std::string ToneWav(double hertz) {
    // At 8000 samples a second the loop yields exactly one second, the length of 1.0 that the
    // loader test expects.
    const int rate = 8000;
    std::string samples;
    for (int i = 0; i < rate; ++i) {
        const auto value = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * hertz * i / rate));
        // WAV samples are little-endian, so the low byte goes first.
        samples.push_back(static_cast<char>(value & 0xFF));
        samples.push_back(static_cast<char>((value >> 8) & 0xFF));
    }
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
    };
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 16000 of
    // samples gives 16036. The format block says PCM, one channel, 8000 samples and 16000 bytes a
    // second, 2 bytes per sample, 16 bits.
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(samples.size())) + "WAVEfmt " + u32(16) +
           u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
           u32(static_cast<std::uint32_t>(samples.size())) + samples;
}

// The shipped assets, and a title master of three tones (volumes 1, 0.5, 0.8) over the shipped
// project mixer.
class AudioServiceTest : public ::testing::Test {
protected:
    AudioServiceTest() {
        Engine::AudioDevice::Open(Engine::AudioOutput::None);
        // The asset folders are found from the location of the test program, two levels up, so the
        // working directory does not matter.
        const auto build =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        content.Write("Test/Tone0.wav", ToneWav(220));
        content.Write("Test/Tone1.wav", ToneWav(330));
        content.Write("Test/Tone2.wav", ToneWav(440));
        // Tone0 has no volume, to cover the default scale of 1. Tone2 is listed both as music and
        // as an effect, to show that one clip is shared.
        content.Write("Test/Master.json", R"({"mixer": "Audio/AudioMixer",
            "bgm": [{"assetRef": "Test/Tone0"}, {"assetRef": "Test/Tone1", "volume": 0.5},
                    {"assetRef": "Test/Tone2", "volume": 0.8}],
            "se": [{"assetRef": "Test/Tone2", "volume": 0.25}]})");
        Engine::AssetStore::Current().SetRoots(
            {content.Path(), build / "assets", build / "generated"});
    }
    AudioService& Audio() { return *ServiceLocator::Get<AudioService>(); }
    // Starts the service with the title master, preloaded, and waits for it.
    void Start() {
        // Initialisation hands the loader to the service, so it has to finish before the preload
        // can go through that loader.
        auto init = Audio().InitializeAsync(std::make_shared<DefaultAudioLoader>("Test/Master"));
        Wait(init);
        auto preload = Audio().PreloadAllAudiosAsync();
        Wait(preload);
    }
    template <class Task>
    void Wait(Task& task) {
        // Loading advances with frames, and the limit of 20 turns a stuck task into a failure
        // instead of a hang. The assertion below leaves only this helper, so the calling test
        // carries on after a failure.
        for (int i = 0; i < 20 && !task.IsCompleted(); ++i) rig().Frame();
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }
    Testing::TestRuntime& rig() { return run.Rig(); }
    Engine::AudioSource& Main() { return *Audio().BGMMainSource(); }
    Engine::AudioSource& Sub() { return *Audio().BGMSubSource(); }
    float Parameter(const std::shared_ptr<Engine::AudioMixer>& mixer, std::string_view name) {
        // The starting value of 99 matches no expected level, so a parameter that was not written
        // cannot pass by chance.
        float decibels = 99;
        EXPECT_TRUE(mixer->GetFloat(name, decibels));
        return decibels;
    }

    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path() / "data"};
    Testing::TemporaryFolder content;
};

}  // namespace

// A number no double holds is malformed JSON like any other, and names the file.
TEST(AudioMasterFileTest, ANumberTooLargeIsALoadExceptionNamingTheFile) {
    Testing::TestRuntime rig;
    Testing::TemporaryFolder content;
    // A double ends near 1.8e308, so 1e999 cannot be represented.
    content.Write("Audio/AudioMaster.json", R"({"volume": 1e999})");
    Engine::AssetStore::Current().SetRoots({content.Path()});
    EXPECT_THAT(
        Testing::LoadError([] {
            Engine::AssetStore::Current().LoadNow<DefaultAudioMaster>("Audio/AudioMaster").Result();
        }),
        ::testing::HasSubstr("Audio/AudioMaster.json: not JSON"));
}

TEST(AudioVolumeTest, VolumesBecomeDecibels) {
    EXPECT_EQ(AudioService::VolumeToDecibel(0), -80);
    // The level is 20 times the base-10 logarithm of the volume: 0.5 gives 20 × -0.30103 =
    // -6.0206. Zero has no logarithm and is set to -80, and volumes outside 0 to 1 are treated as
    // the nearer end.
    EXPECT_NEAR(AudioService::VolumeToDecibel(0.5f), -6.0206f, 1e-3);
    EXPECT_EQ(AudioService::VolumeToDecibel(1), 0);
    EXPECT_EQ(AudioService::VolumeToDecibel(3), 0);
    EXPECT_EQ(AudioService::VolumeToDecibel(-1), -80);
}

TEST_F(AudioServiceTest, TheLoaderLooksUpOnlyWhatItPreloaded) {
    EXPECT_EQ(DefaultAudioLoader("").MasterAddress, "Audio/AudioMaster");
    DefaultAudioLoader loader("Test/Master");
    // Loading the mixer also brings in the master file, so the volume scales are known from here
    // on while the clips are not.
    auto mixer = loader.LoadMixerAsync({});
    Wait(mixer);
    EXPECT_EQ(loader.GetBGM(0), nullptr);  // not loaded yet
    // The valid ids are 0 to 2. Those just outside give a null clip and a scale of 0, not an
    // exception.
    for (int id : {-1, 3}) {
        EXPECT_EQ(loader.GetBGM(id), nullptr);
        EXPECT_EQ(loader.GetBGMVolumeScale(id), 0);
    }
    EXPECT_EQ(loader.GetSEVolumeScale(0), 0.25f);
    EXPECT_EQ(loader.GetBGMVolumeScale(0), 1.0f);  // the default scale
    auto preload = loader.PreloadAllAudiosAsync({});
    Wait(preload);
    ASSERT_NE(loader.GetBGM(2), nullptr);
    EXPECT_EQ(loader.GetBGM(2)->Length(), 1.0);
    EXPECT_EQ(loader.GetSE(0).get(), loader.GetBGM(2).get());  // one clip, shared
    auto again = loader.LoadBGMAsync(1, {});
    EXPECT_TRUE(again.IsCompletedSuccessfully());  // loaded already: no new load
    EXPECT_EQ(again.Result().get(), loader.GetBGM(1).get());

    Engine::CancellationTokenSource cancel;
    cancel.Cancel();
    // The token is cancelled beforehand, so the returned task is already cancelled without a frame
    // being run.
    EXPECT_TRUE(loader.PreloadAllAudiosAsync(cancel.Token()).IsCanceled());
}

TEST_F(AudioServiceTest, TheShippedInterfaceSoundsLoad) {
    DefaultAudioLoader common{std::string(AudioService::kPackageCommonMasterAddress)};
    auto mixer = common.LoadMixerAsync({});
    Wait(mixer);
    auto preload = common.PreloadAllAudiosAsync({});
    Wait(preload);
    for (int id : {0, 1, 2}) {
        ASSERT_NE(common.GetSE(id), nullptr) << id;
        EXPECT_GT(common.GetSE(id)->Length(), 0.03) << id;
        EXPECT_LT(common.GetSE(id)->Length(), 0.3) << id;
    }
    EXPECT_EQ(common.GetSE(3), nullptr);
    EXPECT_NE(FindGroupByPath(*mixer.Result(), "Master/BGM"), nullptr);
    EXPECT_NE(FindGroupByPath(*mixer.Result(), "Master/SE"), nullptr);
    EXPECT_EQ(FindGroupByPath(*mixer.Result(), "Master/Voice"), nullptr);
    // A group is found by its full path from Master; its own name alone is not enough.
    EXPECT_EQ(FindGroupByPath(*mixer.Result(), "BGM"), nullptr);
}

TEST_F(AudioServiceTest, InitialisationAppliesTheStoredVolumesOnce) {
    // The volumes must be stored before Start, because initialisation reads them and applies them
    // to both the title's mixer and the common one.
    Engine::RunPreferences().SetFloat("orvenna_av_bgm", 0);
    Engine::RunPreferences().SetFloat("orvenna_av_se", 0.5f);
    Audio().PlaySE(0);  // before initialisation: nothing, and no error
    Start();
    EXPECT_EQ(Parameter(Audio().Mixer(), "BGMVolume"), -80);
    EXPECT_EQ(Parameter(Audio().PackageCommonAudioMixer(), "BGMVolume"), -80);
    EXPECT_NEAR(Parameter(Audio().Mixer(), "SEVolume"), -6.02f, 0.01f);

    Engine::SceneObject* global = Audio().GlobalObject();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->Name(), "Orvenna::AV::AudioService");
    EXPECT_TRUE(global->GetScene().IsPersistent());
    EXPECT_TRUE(Main().Loop());
    EXPECT_TRUE(Sub().Loop());
    EXPECT_EQ(Main().OutputGroup()->Name(), "BGM");
    EXPECT_EQ(Audio().SESource()->OutputGroup()->Name(), "SE");
    ASSERT_EQ(Audio().LoopSESources().size(), 1u);
    // One loop source is ready from the beginning, with id -1 while no looping sound has been
    // requested.
    EXPECT_EQ(Audio().LoopSESources()[0].first, -1);

    // A repeated initialisation completes at once and ignores its argument, so the null loader
    // does not replace the working one.
    auto again = Audio().InitializeAsync(nullptr);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(Audio().GlobalObject(), global);
    EXPECT_NE(Audio().AudioLoader(), nullptr);

    Audio().PlaySE(0);
    Audio().PlayPackageCommonSE(2);
    EXPECT_TRUE(Audio().SESource()->IsPlaying());
}

TEST_F(AudioServiceTest, WithoutAStoredVolumeTheMixersAreAtFull) {
    Start();
    EXPECT_EQ(Parameter(Audio().Mixer(), "BGMVolume"), 0);
    EXPECT_EQ(Parameter(Audio().PackageCommonAudioMixer(), "SEVolume"), 0);
}

TEST_F(AudioServiceTest, TheFirstTrackRisesOverTheWholeFade) {
    Start();
    Audio().PlayBGM(1, 5);
    EXPECT_TRUE(Main().IsPlaying());
    EXPECT_EQ(Main().Volume(), 0);
    rig().RunFor(2.5);
    // Track 1 has a scale of 0.5, so halfway through the 5 s fade the volume is 0.25. It ends at
    // 0.5, not at 1.
    EXPECT_THAT(Main().Volume(), FloatNear(0.25f, 0.01f));
    rig().RunFor(2.6);
    EXPECT_EQ(Main().Volume(), 0.5f);
    EXPECT_FALSE(Sub().IsPlaying());

    Audio().PlayBGM(9, 1);  // no such track: nothing changes
    EXPECT_EQ(Main().Volume(), 0.5f);
}

TEST_F(AudioServiceTest, ACrossFadeHandsOverAtHalfTime) {
    Start();
    Audio().PlayBGM(1, 0);
    const auto* first = Main().Clip().get();
    Audio().PlayBGM(2, 2);
    // The old track moves to the sub source, and the main source takes the new one from the start
    // of the fade.
    EXPECT_EQ(Sub().Clip().get(), first);
    EXPECT_NE(Main().Clip().get(), first);
    rig().RunFor(0.5);
    // A 2 s cross-fade is two 1 s halves. After 0.5 s the old track has dropped from 0.5 to 0.25,
    // while the new one is already playing but silent until the first half is over.
    EXPECT_THAT(Sub().Volume(), FloatNear(0.25f, 0.02f));
    EXPECT_EQ(Main().Volume(), 0);
    EXPECT_TRUE(Main().IsPlaying());
    rig().RunFor(0.55);
    EXPECT_EQ(Sub().Clip(), nullptr);  // the old track has stopped
    rig().RunFor(0.5);
    EXPECT_THAT(Main().Volume(), FloatNear(0.44f, 0.02f)) << "0.55 s into its 1 s rise to 0.8";
    rig().RunFor(0.5);
    EXPECT_EQ(Main().Volume(), 0.8f);
}

TEST_F(AudioServiceTest, TheSameTrackCrossFadesIntoAFreshStart) {
    Start();
    Audio().PlayBGM(0, 0);
    rig().RunFor(0.4);
    // Asking for the track that is already playing is not ignored: the old playback moves to the
    // sub source and keeps its position, and the main source begins again at zero.
    Audio().PlayBGM(0, 1);
    EXPECT_EQ(Sub().Clip().get(), Main().Clip().get());
    EXPECT_TRUE(Sub().IsPlaying());
    EXPECT_LT(Main().Time(), 0.05);
    EXPECT_GT(Sub().Time(), 0.35);
}

TEST_F(AudioServiceTest, AHardCutEndsACrossFade) {
    Start();
    Audio().PlayBGM(1, 0);
    Audio().PlayBGM(2, 2);
    rig().RunFor(0.3);
    // The cut comes 0.3 s into a 2 s fade, so both sources are still in use. A fade time of 0 sets
    // the full scale at once and releases the outgoing clip.
    Audio().PlayBGM(0, 0);
    EXPECT_EQ(Main().Volume(), 1.0f);
    EXPECT_EQ(Sub().Clip(), nullptr);
    // This runs past the end of the abandoned fade, which would have pulled the main volume to 0.8
    // had it stayed active.
    rig().RunFor(2);
    EXPECT_EQ(Main().Volume(), 1.0f);  // no fade left running
    EXPECT_EQ(Audio().BGMSubSource()->Clip(), nullptr);
}

TEST_F(AudioServiceTest, PauseStopsTheFadingTrackAndResumeGoesOn) {
    Start();
    Audio().PlayBGM(1, 0);
    Audio().PlayBGM(2, 2);
    // At 0.3 s the old track is still fading out, so the pause has two playing sources to stop.
    rig().RunFor(0.3);
    Audio().PauseBGM();
    EXPECT_FALSE(Sub().IsPlaying());
    EXPECT_FALSE(Main().IsPlaying());
    const double at = Main().Time();
    rig().RunFor(1);
    EXPECT_EQ(Main().Time(), at);
    Audio().ResumeBGM();
    EXPECT_TRUE(Main().IsPlaying());
    rig().RunFor(0.2);
    // The position has to move on from where it was paused; 0.1 leaves a margin below the 0.2 s
    // that were run.
    EXPECT_GT(Main().Time(), at + 0.1);
}
