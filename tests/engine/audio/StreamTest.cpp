/*
 * Checks that a Vorbis clip decoded as it plays sounds the same as one decoded in advance. SetUp
 * encodes one rising tone and opens it three ways: decoded, streamed from memory and streamed from
 * a file. Perform then plays a script on a new device for each clip, and the tests compare the
 * records, which mix rendered samples with single values noted in between. The last test covers
 * input that cannot be streamed, and a stream without an output.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Exception.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TemporaryFolder.h"

using namespace Engine;
using namespace Testing;

namespace {

constexpr int kRate = LoopbackRig::kRate;

// What a clip sounds like through a fresh loopback device, as `script` plays it; the script
// appends renders and notes of its own to the record.
using Script = std::function<void(LoopbackRig&, AudioSource&, std::vector<float>& record)>;

// Each call has its own runtime and device, gone on return, so no playback state or device buffer
// carries over from one clip to the next. The record is plain samples and outlives them.
std::vector<float> Perform(std::shared_ptr<const AudioClip> clip, const Script& script) {
    LoopbackRig loop;
    auto& source = SceneObject::Create("Music").AddComponent<AudioSource>();
    source.SetClip(std::move(clip));
    std::vector<float> record;
    script(loop, source, record);
    return record;
}

void Append(std::vector<float>& record, const std::vector<float>& mix) {
    record.insert(record.end(), mix.begin(), mix.end());
}

// Compares only up to the shorter length, so callers must check that the sizes match first.
float Difference(const std::vector<float>& a, const std::vector<float>& b) {
    float worst = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three seconds whose pitch rises, so that a piece out of place would not match.
        std::vector<float> samples;
        for (int i = 0; i < 3 * kRate; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The phase (200 + 100t)t gives a frequency of 200 + 200t: 200 Hz at the start and 800
            // Hz at 3 s.
            const auto v = static_cast<float>(0.4 * std::sin(2 * 3.14159265 * (200 + 100 * t) * t));
            samples.push_back(v);
            // The right side is the left one inverted, so swapped or merged channels would not
            // match either.
            samples.push_back(-v);
        }
        bytes = EncodeVorbis(samples, 2, kRate, scratch.Path());
        // A fatal failure in SetUp keeps the test body from running, so no test sees null clips
        // when the encoder is absent.
        ASSERT_FALSE(bytes.empty()) << "the Vorbis encoder (vorbis-tools) is needed";
        decoded = AudioClip::FromMemory(bytes, "music.ogg");
        streamed = AudioClip::FromMemoryStreamed(bytes, "music.ogg");
        const auto file = scratch.Path() / "streamed.ogg";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        fromFile = AudioClip::LoadStreamed(file);
    }

    // Declared first and so destroyed last, after the clip that reads its file from this folder.
    Testing::TemporaryFolder scratch;
    std::vector<std::byte> bytes;
    std::shared_ptr<const AudioClip> decoded;
    std::shared_ptr<const AudioClip> streamed;  // from memory: keeps the bytes
    std::shared_ptr<const AudioClip> fromFile;  // read from its file as it plays
};

TEST_F(StreamTest, AStreamedClipSoundsAsTheDecodedOneAndKeepsOnlyItsFile) {
    EXPECT_EQ(streamed->Encoded().size(), bytes.size());
    EXPECT_TRUE(fromFile->Encoded().empty()) << "a clip loaded from its file holds none of it";
    EXPECT_FALSE(fromFile->StreamedFile().empty());
    const Script playThrough = [](LoopbackRig& loop, AudioSource& source,
                                  std::vector<float>& record) {
        source.Play();
        // Renders past the 3 s end, so that the playing flag noted next shows whether the clip
        // ended by itself.
        Append(record, loop.Render(3.2));
        record.push_back(source.IsPlaying() ? 1.0f : 0.0f);
        record.push_back(static_cast<float>(loop.device().BufferBytes()));
    };
    const auto fromDecoded = Perform(decoded, playThrough);
    // The decoded clip is the contrast: its device buffer holds all of its samples, where a
    // stream's count must be 0.
    EXPECT_EQ(fromDecoded.end()[-1], static_cast<float>(decoded->Data().size()));
    for (const auto& clip : {streamed, fromFile}) {
        EXPECT_TRUE(clip->IsStreamed());
        EXPECT_TRUE(clip->Data().empty());
        EXPECT_EQ(clip->FrameCount(), decoded->FrameCount());
        EXPECT_EQ(clip->Channels(), 2);
        const auto fromStream = Perform(clip, playThrough);
        ASSERT_EQ(fromStream.size(), fromDecoded.size());
        // Guards against two silent records matching: a 0.4 sine has an RMS of about 0.28.
        EXPECT_GT(Rms(std::span(fromStream).first(2 * kRate), 0), 0.2);
        // The last two entries are the notes, not sound, and the byte counts differ by design, so
        // both are left out.
        EXPECT_EQ(Difference(std::vector(fromStream.begin(), fromStream.end() - 2),
                             std::vector(fromDecoded.begin(), fromDecoded.end() - 2)),
                  0.0f);
        EXPECT_EQ(fromStream.end()[-2], 0.0f) << "ended";
        EXPECT_EQ(fromStream.end()[-1], 0.0f) << "the device holds no copy of a streamed clip";
    }
}

TEST_F(StreamTest, SeekingPausingAndLoopingAStreamMatchTheDecodedClip) {
    const Script script = [](LoopbackRig& loop, AudioSource& source, std::vector<float>& record) {
        source.SetLoop(true);
        source.Play();
        Append(record, loop.Render(0.7));
        // The notes shift what follows them: this one sits right after the first 0.7 s, at index
        // 67200.
        record.push_back(static_cast<float>(source.Time()));
        source.SetTime(2.5);
        Append(record, loop.Render(1.0));  // wraps at 3 s
        record.push_back(static_cast<float>(source.Time()));
        source.Pause();
        // Neither the source's own pause nor the application's below may move the position, and
        // both silent stretches are compared too.
        Append(record, loop.Render(0.2));
        source.UnPause();
        loop.rig().runtime().SetPaused(true);
        Append(record, loop.Render(0.2));
        loop.rig().runtime().SetPaused(false);
        Append(record, loop.Render(3.5));  // wraps again
        record.push_back(static_cast<float>(source.Time()));
        record.push_back(source.IsPlaying() ? 1.0f : 0.0f);
    };
    const auto fromDecoded = Perform(decoded, script);
    for (const auto& clip : {streamed, fromFile}) {
        const auto fromStream = Perform(clip, script);
        ASSERT_EQ(fromStream.size(), fromDecoded.size());
        // Seeking decodes the stream afresh from the page before; it matches to the last bit or
        // nearly so.
        EXPECT_LT(Difference(fromStream, fromDecoded), 1e-3f);

        const std::size_t first = 2 * static_cast<std::size_t>(0.7 * kRate);
        EXPECT_NEAR(fromStream[first], 0.7, 1e-4);
        // Skips the first note and the one-second render after it. The seek to 2.5 plus 1 s wraps
        // at 3 to 0.5.
        EXPECT_NEAR(fromStream[first + 1 + 2 * kRate], 0.5, 1e-4);
        // The pauses add nothing: 0.5 + 3.5 passes the end once more and leaves 1.0.
        EXPECT_NEAR(fromStream.end()[-2], 0.5 + 3.5 - 3.0, 1e-4);
        EXPECT_EQ(fromStream.end()[-1], 1.0f);
    }
}

TEST_F(StreamTest, OnlySoundVorbisFilesStream) {
    // A well-formed WAV, so it is refused for its format and not for damage.
    const auto wav = MakeWav(Level(0.5f, 0.1, 8000), 1, 8000, WavEncoding::Int16);
    EXPECT_THROW(AudioClip::FromMemoryStreamed(wav, "a.wav"), LoadException);
    // A fiftieth of the real file: it starts as Vorbis but breaks off early.
    EXPECT_THROW(AudioClip::FromMemoryStreamed(std::span(bytes).first(bytes.size() / 50), "cut"),
                 LoadException);
    // A missing file raises the same exception as unsuitable content.
    EXPECT_THROW(AudioClip::LoadStreamed(scratch.Path() / "none.ogg"), LoadException);
    const auto wavFile = scratch.Path() / "a.wav";
    std::ofstream(wavFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    EXPECT_THROW(AudioClip::LoadStreamed(wavFile), LoadException);

    // Without an output a stream only keeps time, as any clip does.
    LoopbackRig silent(AudioOutput::None);
    auto& source = SceneObject::Create("Music").AddComponent<AudioSource>();
    source.SetClip(streamed);
    source.Play();
    silent.rig().RunFor(1.0);
    EXPECT_NEAR(source.Time(), 1.0, 1e-9);
    EXPECT_TRUE(silent.rig().Errors().empty());
}

}  // namespace
