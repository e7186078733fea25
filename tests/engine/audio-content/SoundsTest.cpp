// Checks the game's generated sounds and music as the engine decodes them: every file there,
// at a sane length, clear of clipping and DC, one-shots starting and ending at rest, loops that
// join without a click, and levels balanced between effects, UI sounds and music.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

// The rate each file must decode to, and the base for turning times into sample counts: 200 ms are
// 8820 samples, 2 ms are 88.
constexpr int kRate = 44100;
// -1 dBFS.
const double kPeakLimit = std::pow(10.0, -1.0 / 20.0);

// Decides which checks a sound gets. Effect and Ui are one-shots that must start and end at rest;
// Loop and Music must join end to start. Music is stereo, the others mono, and the level check has
// a band for each group.
enum class Kind { Effect, Ui, Loop, Music };

// Both length bounds are inclusive. The file name is also the key under which the decoded sound is
// stored.
struct Expected {
    const char* file;  // under Audio/
    Kind kind;
    double minSeconds;
    double maxSeconds;
};

// The sound effects in the order of their ids, then the engine loop and the two music tracks.
const Expected kSounds[] = {
    {"SE/se_car_horn_03.ogg", Kind::Effect, 0.1, 1.5},
    {"SE/se_cheers_good.ogg", Kind::Effect, 0.5, 3.0},
    {"SE/se_explosion_02.ogg", Kind::Effect, 0.3, 2.5},
    {"SE/se_footsteps_short.ogg", Kind::Effect, 0.2, 1.5},
    {"SE/se_item_get.ogg", Kind::Effect, 0.1, 1.5},
    {"SE/se_player_crash.ogg", Kind::Effect, 0.1, 1.5},
    {"SE/se_player_jump.ogg", Kind::Effect, 0.1, 1.0},
    {"SE/se_player_jump_boost.ogg", Kind::Effect, 0.1, 1.5},
    {"SE/se_player_jump_long.ogg", Kind::Effect, 0.2, 1.5},
    {"SE/se_player_jump_short.ogg", Kind::Effect, 0.05, 1.0},
    {"SE/se_player_land.ogg", Kind::Effect, 0.05, 1.0},
    {"SE/se_player_move.ogg", Kind::Effect, 0.05, 1.0},
    {"SE/se_splash_big.ogg", Kind::Effect, 0.3, 2.5},
    {"SE/se_start_horn_01.ogg", Kind::Effect, 0.1, 1.0},
    {"SE/se_start_horn_02.ogg", Kind::Effect, 0.3, 2.0},
    {"SE/se_transformer_bike.ogg", Kind::Effect, 0.3, 2.0},
    {"SE/se_transformer_boat.ogg", Kind::Effect, 0.3, 2.0},
    {"SE/se_ui_dialog_close_01.ogg", Kind::Ui, 0.03, 0.5},
    {"SE/se_ui_dialog_open_01.ogg", Kind::Ui, 0.03, 0.5},
    {"SE/se_ui_tap_02.ogg", Kind::Ui, 0.02, 0.3},
    {"SE/se_wind.ogg", Kind::Loop, 1.0, 10.0},
    {"SE/se_z_transformer_human.ogg", Kind::Effect, 0.3, 2.0},
    {"SE/se_z_transformer_locomotive.ogg", Kind::Effect, 0.3, 2.0},
    {"SE/se_z_transformer_monstertruck.ogg", Kind::Effect, 0.3, 2.0},
    {"SE/se_z_transformer_tank.ogg", Kind::Effect, 0.3, 2.0},
    {"SE/se_engine_loop.ogg", Kind::Loop, 1.0, 10.0},
    {"BGM/BGM_KX.ogg", Kind::Music, 60.0, 180.0},
    {"BGM/Drums.ogg", Kind::Music, 60.0, 180.0},
};

// The build's generated content: test programs sit in tests/ beside it.
fs::path AudioFolder() {
    // Linux's link to the running program makes this independent of the working directory. For a
    // program at build/tests/SoundTests, the first parent_path() gives build/tests and the second
    // build, hence build/generated/Audio.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "generated" / "Audio";
}

// A decoded file as one float vector a channel, -1 to 1.
struct Sound {
    std::shared_ptr<const AudioClip> clip;
    std::vector<std::vector<float>> channels;
};

// Splits the clip's interleaved samples into one vector a channel and brings both sample formats
// to the same float scale.
Sound Decode(const fs::path& file) {
    Sound sound{AudioClip::Load(file), {}};
    const AudioClip& clip = *sound.clip;
    const int count = clip.Channels();
    sound.channels.assign(count, std::vector<float>(clip.FrameCount()));
    const std::byte* data = clip.Data().data();
    // `i` counts samples, not frames: in stereo, sample 5 goes to channel 1 (5 % 2), frame 2 (5 /
    // 2).
    for (std::int64_t i = 0; i < clip.FrameCount() * count; ++i) {
        float value;
        if (clip.Format() == AudioClip::SampleFormat::Float32) {
            // Copied out because the data is a plain byte buffer; reading it through a float
            // pointer would break the aliasing rules.
            std::memcpy(&value, data + 4 * i, 4);
        } else {
            std::int16_t v;
            std::memcpy(&v, data + 2 * i, 2);
            // -32768 becomes exactly -1, and the largest value, 32767, stays just below 1.
            value = static_cast<float>(v) / 32768.0f;
        }
        sound.channels[i % count][i / count] = value;
    }
    return sound;
}

// The loudest stretch of 200 ms (or the whole sound, when shorter), as RMS over all channels in
// dBFS. A sound shorter than the window is measured as if padded with silence.
double Loudness(const Sound& sound) {
    // Needs at least one channel, and all channels of one length, as Decode makes them.
    const std::size_t frames = sound.channels[0].size();
    const std::size_t window = static_cast<std::size_t>(0.2 * kRate);
    // Running sums: entry i is the total power of the first i frames, so the power of a window is
    // one subtraction and the search stays linear in the clip's length. The extra entry is the
    // zero at the start.
    std::vector<double> power(frames + 1, 0.0);
    for (std::size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (const auto& channel : sound.channels) sum += double(channel[i]) * channel[i];
        // The mean over the channels, so a stereo sound does not measure louder than the same
        // sound in mono.
        power[i + 1] = power[i] + sum / sound.channels.size();
    }
    double loudest = 0;
    if (frames <= window) {
        // Divided by the full window, not by the sound's own length. A steady sound of 0.1 s thus
        // measures half the power, about 3 dB less than one that fills the window.
        loudest = power[frames] / window;
    } else {
        // Runs up to and including `frames`, the end of the last full window.
        for (std::size_t i = window; i <= frames; ++i) {
            loudest = std::max(loudest, (power[i] - power[i - window]) / window);
        }
    }
    // The floor turns digital silence into -200 dBFS; the logarithm of zero would be minus
    // infinity. The factor is 10, not 20, because these are powers.
    return 10 * std::log10(std::max(loudest, 1e-20));
}

class SoundsTest : public ::testing::Test {
protected:
    // Decoding the music takes a while, so each file is decoded once for all the tests.
    static void SetUpTestSuite() {
        sounds_ = new std::map<std::string, Sound>();
        for (const Expected& expected : kSounds) {
            const fs::path file = AudioFolder() / expected.file;
            // A missing file gets no entry, so Find returns null for it and the length test can
            // report it by name.
            if (fs::exists(file)) (*sounds_)[expected.file] = Decode(file);
        }
    }
    static void TearDownTestSuite() {
        delete sounds_;
        sounds_ = nullptr;
    }

    // The pointer is borrowed from the map and good until the suite is torn down. Looking up with
    // find() avoids the empty Sound that operator[] would insert for a missing file.
    static const Sound* Find(const Expected& expected) {
        auto found = sounds_->find(expected.file);
        return found == sounds_->end() ? nullptr : &found->second;
    }

    // Static because GoogleTest builds a new fixture object for each test, while the decoded files
    // must outlast them all.
    static std::map<std::string, Sound>* sounds_;
};

std::map<std::string, Sound>* SoundsTest::sounds_ = nullptr;

TEST_F(SoundsTest, EveryFileDecodesAtTheGamesRateAndASaneLength) {
    for (const Expected& expected : kSounds) {
        SCOPED_TRACE(expected.file);
        const Sound* sound = Find(expected);
        // Fatal, as the lines below go through the pointer. The test therefore stops at the first
        // missing file, and the files after it are not checked in that run.
        ASSERT_NE(sound, nullptr) << "missing from " << AudioFolder();
        EXPECT_EQ(sound->clip->Frequency(), kRate);
        EXPECT_EQ(sound->clip->Channels(), expected.kind == Kind::Music ? 2 : 1);
        EXPECT_GE(sound->clip->Length(), expected.minSeconds);
        EXPECT_LE(sound->clip->Length(), expected.maxSeconds);
    }
}

TEST_F(SoundsTest, NothingClipsOrCarriesAnOffset) {
    for (const Expected& expected : kSounds) {
        const Sound* sound = Find(expected);
        if (!sound) continue;  // reported above
        for (std::size_t c = 0; c < sound->channels.size(); ++c) {
            SCOPED_TRACE(std::string(expected.file) + " channel " + std::to_string(c));
            const auto& samples = sound->channels[c];
            double peak = 0, sum = 0;
            for (float s : samples) {
                peak = std::max(peak, double(std::abs(s)));
                sum += s;
            }
            EXPECT_LE(peak, kPeakLimit) << "peak " << 20 * std::log10(peak) << " dBFS";
            // Below -54 dBFS.
            EXPECT_LT(std::abs(sum / samples.size()), 0.002);
        }
    }
}

TEST_F(SoundsTest, OneShotsStartAndEndAtRest) {
    // -34 dBFS: a faded edge, with room for the encoder's small error there.
    constexpr float kRest = 0.02f;
    for (const Expected& expected : kSounds) {
        const Sound* sound = Find(expected);
        if (!sound || expected.kind == Kind::Loop || expected.kind == Kind::Music) continue;
        SCOPED_TRACE(expected.file);
        const auto& samples = sound->channels[0];
        EXPECT_LE(std::abs(samples.front()), kRest);
        EXPECT_LE(std::abs(samples.back()), kRest);
        // The fade-out: the last 2 ms stay near silence.
        const std::size_t tail = static_cast<std::size_t>(0.002 * kRate);
        float loudestTail = 0;
        // The unsigned subtraction needs at least 88 samples; the shortest length allowed in the
        // table, 0.02 s, has 882.
        for (std::size_t i = samples.size() - tail; i < samples.size(); ++i) {
            loudestTail = std::max(loudestTail, std::abs(samples[i]));
        }
        EXPECT_LE(loudestTail, kRest);
    }
}

TEST_F(SoundsTest, LoopsJoinWithoutAClick) {
    for (const Expected& expected : kSounds) {
        const Sound* sound = Find(expected);
        if (!sound || (expected.kind != Kind::Loop && expected.kind != Kind::Music)) continue;
        for (std::size_t c = 0; c < sound->channels.size(); ++c) {
            SCOPED_TRACE(std::string(expected.file) + " channel " + std::to_string(c));
            const auto& samples = sound->channels[c];
            std::vector<float> steps(samples.size() - 1);
            // Written as `i + 1 < size` so that the last pair compared is the final two samples,
            // one step fewer than there are samples.
            for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
                steps[i] = std::abs(samples[i + 1] - samples[i]);
            }
            // A typical step: 95 of 100 steps within the clip are no bigger.
            auto typical = steps.begin() + steps.size() * 95 / 100;
            // Puts the value that sorting would place at this position there, without a full sort.
            // For 44100 samples there are 44099 steps, and the one at index 41894 is taken.
            std::nth_element(steps.begin(), typical, steps.end());
            // On wrapping, playback goes from the last sample to the first. The limit comes from
            // the clip itself, so noisy material may have a larger jump than a smooth tone.
            EXPECT_LE(std::abs(samples.front() - samples.back()), *typical);
        }
    }
}

TEST_F(SoundsTest, EffectsShareOneLevelWithUiAndMusicBelow) {
    std::vector<double> effects;
    for (const Expected& expected : kSounds) {
        const Sound* sound = Find(expected);
        if (sound && expected.kind == Kind::Effect) effects.push_back(Loudness(*sound));
    }
    // Fatal, because the median below would index an empty vector.
    ASSERT_FALSE(effects.empty());
    std::sort(effects.begin(), effects.end());
    // Levels are judged against the effects' own middle, not a fixed figure, and one stray effect
    // hardly moves it. With all 21 effects there this is the eleventh; an even count takes the
    // upper of the two middle ones.
    const double median = effects[effects.size() / 2];
    for (const Expected& expected : kSounds) {
        const Sound* sound = Find(expected);
        if (!sound) continue;
        SCOPED_TRACE(expected.file);
        const double loudness = Loudness(*sound);
        // With a median of -20 dBFS, effects must lie between -22 and -18, UI sounds between -34
        // and -24, loops and music between -34 and -22.
        switch (expected.kind) {
            case Kind::Effect: EXPECT_NEAR(loudness, median, 2.0); break;
            case Kind::Ui:
                EXPECT_LE(loudness, median - 4.0);
                EXPECT_GE(loudness, median - 14.0) << "too quiet to hear";
                break;
            case Kind::Loop:
            case Kind::Music:
                EXPECT_LE(loudness, median - 2.0);
                EXPECT_GE(loudness, median - 14.0) << "too quiet to hear";
                break;
        }
    }
}

TEST_F(SoundsTest, AllTogetherFitInFourMegabytes) {
    std::uintmax_t total = 0;
    for (const Expected& expected : kSounds) {
        std::error_code error;
        // The overload with an error code does not throw for a missing file, which then simply
        // adds nothing to the total.
        const auto size = fs::file_size(AudioFolder() / expected.file, error);
        if (!error) total += size;
    }
    EXPECT_LE(total, 4u * 1024 * 1024);
}

}  // namespace
