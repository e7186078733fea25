/*
 * Feeds the clip loader WAV images built in memory, Vorbis files from an encoder, damaged versions
 * of both and plain sample arrays. Good input is compared with the samples it was made from; bad
 * input must end in the loader's own exception type. The damage is done at fixed byte offsets, so
 * those tests depend on the chunk order and sizes that MakeWav writes.
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Exception.h"
#include "support/engine/TemporaryFolder.h"

using namespace Engine;
using namespace Testing;

namespace {

namespace fs = std::filesystem;

// Sample i of a decoded clip, as -1 to 1.
float SampleAt(const AudioClip& clip, std::size_t i) {
    const std::byte* p = clip.Data().data();
    if (clip.Format() == AudioClip::SampleFormat::Float32) {
        float v;
        std::memcpy(&v, p + 4 * i, 4);
        return v;
    }
    std::int16_t v;
    std::memcpy(&v, p + 2 * i, 2);
    return static_cast<float>(v) / 32768.0f;
}

class AudioClipTest : public ::testing::Test {
protected:
    // Needs an external encoder and gives back an empty vector without it, so callers assert on
    // that first. It also leaves the encoded file in the scratch folder as out.ogg, which the
    // loading test reads.
    std::vector<std::byte> Vorbis(std::span<const float> samples, int channels, int rate) {
        return EncodeVorbis(samples, channels, rate, scratch.Path());
    }
    const fs::path& folder() const { return scratch.Path(); }

    Testing::TemporaryFolder scratch;
};

TEST_F(AudioClipTest, EveryWavEncodingDecodesToTheSameSound) {
    struct Case {
        WavEncoding encoding;
        int channels;
        bool extensible;
        AudioClip::SampleFormat format;
        float tolerance;  // the encoding's step
    };
    // Integers of up to 16 bits are expected as Int16. The wider encodings become Float32, since
    // 16 bits would drop part of them, and float input has to come through unchanged, hence a
    // tolerance of 0.
    const Case cases[] = {
        {WavEncoding::Int8, 1, false, AudioClip::SampleFormat::Int16, 1 / 128.0f},
        {WavEncoding::Int16, 1, false, AudioClip::SampleFormat::Int16, 1 / 32768.0f},
        {WavEncoding::Int16, 2, false, AudioClip::SampleFormat::Int16, 1 / 32768.0f},
        {WavEncoding::Int16, 2, true, AudioClip::SampleFormat::Int16, 1 / 32768.0f},
        {WavEncoding::Int24, 2, false, AudioClip::SampleFormat::Float32, 1e-6f},
        {WavEncoding::Int32, 1, true, AudioClip::SampleFormat::Float32, 1e-6f},
        {WavEncoding::Float32, 2, false, AudioClip::SampleFormat::Float32, 0},
        {WavEncoding::Float32, 1, true, AudioClip::SampleFormat::Float32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "encoding " << static_cast<int>(c.encoding) << ", " << c.channels
                     << " channels" << (c.extensible ? ", extensible" : ""));
        // 0.3 s at 22050 Hz: 6615 frames, an odd number, so that 8-bit data needs a pad byte.
        const auto samples = Sine(441, 0.9, 0.3, 22050, c.channels);
        const auto clip = AudioClip::FromMemory(
            MakeWav(samples, c.channels, 22050, c.encoding, c.extensible), "tone.wav");
        EXPECT_EQ(clip->Name(), "tone.wav");
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_EQ(clip->Format(), c.format);
        // Fatal, because the loop below reads as many samples as were put in, and a shorter clip
        // would be read past its end.
        ASSERT_EQ(clip->FrameCount(), 6615);
        EXPECT_DOUBLE_EQ(clip->Length(), 0.3);
        float worst = 0;
        for (std::size_t i = 0; i < samples.size(); ++i)
            worst = std::max(worst, std::abs(SampleAt(*clip, i) - samples[i]));
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST_F(AudioClipTest, OggVorbisDecodesFromAFileAndFromMemory) {
    const auto samples = Sine(1000, 0.5, 1.5, 44100, 2);
    const auto bytes = Vorbis(samples, 2, 44100);
    ASSERT_FALSE(bytes.empty()) << "the Vorbis encoder (vorbis-tools) is needed";

    // Reads the file that the Vorbis call above left behind, so the two must stay in this order.
    const auto clip = AudioClip::Load(folder() / "out.ogg");
    EXPECT_EQ(clip->Name(), (folder() / "out.ogg").string());
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_EQ(clip->Format(), AudioClip::SampleFormat::Int16);
    EXPECT_NEAR(clip->Length(), 1.5, 1e-3);
    // Lossy, but a steady tone keeps its level.
    double sum = 0;
    const auto count = static_cast<std::size_t>(clip->FrameCount()) * 2;
    for (std::size_t i = 0; i < count; ++i) sum += SampleAt(*clip, i) * SampleAt(*clip, i);
    // The RMS of a sine is its amplitude over the square root of two, here about 0.354. Comparing
    // levels and not samples allows for the codec's changes to the waveform.
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(count)), 0.5 / std::sqrt(2.0), 0.01);

    const auto again = AudioClip::FromMemory(bytes, "music.ogg");
    EXPECT_EQ(again->FrameCount(), clip->FrameCount());
    EXPECT_TRUE(std::equal(again->Data().begin(), again->Data().end(), clip->Data().begin()));
    // Ids belong to the clip object, not its content: the same bytes loaded twice give two ids.
    EXPECT_NE(again->Id(), clip->Id());
}

std::vector<std::byte> Bytes(std::string_view text) {
    std::vector<std::byte> out(text.size());
    std::memcpy(out.data(), text.data(), text.size());
    return out;
}

// A WAV of one second of 16-bit stereo, with one little-endian field of its format chunk
// replaced: `offset` counts from the chunk's body.
std::vector<std::byte> WavWithField(std::size_t offset, std::uint32_t value, int width) {
    // 0.01 s at 8000 Hz makes 80 frames of four bytes each.
    auto wav = MakeWav(Level(0.5f, 0.01, 8000), 2, 8000, WavEncoding::Int16);
    // The format chunk's body starts at byte 32. Within it, as WAV lays it out, the encoding is at
    // offset 0, the channel count at 2, the rate at 4 and the bits per sample at 14.
    const std::size_t body = 12 + 12 + 8;  // RIFF header, the INFO chunk, the fmt header
    // Lowest byte first: the value 3 with a width of 2 is written as 03 00.
    for (int i = 0; i < width; ++i)
        wav[body + offset + static_cast<std::size_t>(i)] = static_cast<std::byte>(value >> (8 * i));
    return wav;
}

TEST_F(AudioClipTest, DamagedSoundsGiveALoadErrorThatNamesThem) {
    const auto good = MakeWav(Level(0.5f, 0.01, 8000), 2, 8000, WavEncoding::Int16);
    auto noData = good;
    // Cuts right after the 16-byte body of the format chunk, at byte 48, so the format is whole
    // and no data chunk follows.
    noData.resize(12 + 12 + 8 + 16);
    auto noFormat = good;
    // Byte 24 is where the format chunk's name stands. Renamed, it is just a chunk of an unknown
    // kind, and the data has no format to go with it.
    std::memcpy(noFormat.data() + 24, "junk", 4);
    auto emptyData = MakeWav({}, 2, 8000, WavEncoding::Int16);
    auto notWave = good;
    // Bytes 8 to 11 hold the form type of a RIFF file, so this is still RIFF but no longer WAVE.
    std::memcpy(notWave.data() + 8, "AVI ", 4);

    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        const char* message;
    };
    // The "header cut" case keeps 30 bytes, which ends inside the eight-byte header of the format
    // chunk at 24.
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"text", Bytes("hello, this is not a sound"), "neither"},
        {"not a WAVE", notWave, "not a WAVE"},
        {"no format", noFormat, "no format"},
        {"no data", noData, "no data"},
        {"no samples", emptyData, "no samples"},
        {"header cut", std::vector<std::byte>(good.begin(), good.begin() + 30), "format"},
        {"three channels", WavWithField(2, 3, 2), "3 channels"},
        {"no channels", WavWithField(2, 0, 2), "0 channels"},
        {"rate 0", WavWithField(4, 0, 4), "sample rate"},
        {"huge rate", WavWithField(4, 0xFFFFFFFF, 4), "sample rate"},
        {"12 bits", WavWithField(14, 12, 2), "not supported"},
        {"A-law", WavWithField(0, 6, 2), "not supported"},
        {"Ogg header only", Bytes("OggS"), "damaged"},
        {"Ogg garbage", Bytes(std::string("OggS") + std::string(300, '\x7f')), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Caught by hand, not with EXPECT_THROW, because the text has to be checked too: it must
        // hold the sound's name and the reason.
        try {
            AudioClip::FromMemory(c.bytes, "sounds/Broken.snd");
            ADD_FAILURE() << "loaded";
        } catch (const LoadException& error) {
            EXPECT_NE(error.Message().find("sounds/Broken.snd: "), std::string::npos);
            EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
        }
    }
    EXPECT_THROW(AudioClip::Load(folder() / "missing.ogg"), LoadException);

    // A data chunk that claims more than the file holds plays what there is.
    auto cut = good;
    // Forty bytes are ten stereo frames of 16-bit samples, so 70 of the 80 remain while the
    // chunk's size field still claims them all.
    cut.resize(cut.size() - 40);
    EXPECT_EQ(AudioClip::FromMemory(cut, "cut.wav")->FrameCount(), 80 - 10);
}

// Every cut and many single flipped bytes of a real Vorbis file: each either decodes or throws
// LoadException. Under the address sanitizer this also proves that no read strays.
TEST_F(AudioClipTest, NoDamageToAVorbisFileCrashesTheDecoder) {
    const auto bytes = Vorbis(Sine(660, 0.5, 0.3, 22050, 1), 1, 22050);
    ASSERT_FALSE(bytes.empty()) << "the Vorbis encoder (vorbis-tools) is needed";
    int loaded = 0;
    int refused = 0;
    // An exception of another type is not caught here and fails the test. A clip that does load
    // must still be mono.
    auto attempt = [&](std::span<const std::byte> damaged) {
        try {
            const auto clip = AudioClip::FromMemory(damaged, "damaged.ogg");
            EXPECT_EQ(clip->Channels(), 1);
            ++loaded;
        } catch (const LoadException&) {
            ++refused;
        }
    };
    // Starts with no bytes at all and grows in steps of 37, so cuts fall in the headers as well as
    // in the audio.
    for (std::size_t size = 0; size < bytes.size(); size += 37)
        attempt(std::span(bytes).first(size));
    for (std::size_t at = 0; at < bytes.size(); at += 13) {
        // A fresh copy each time, so each attempt has exactly one changed byte; XOR with a
        // non-zero value is certain to change it.
        auto damaged = bytes;
        damaged[at] ^= std::byte{0x5a};
        attempt(damaged);
    }
    // Both counts must be above zero, or the loops would have tried only one of the two outcomes.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

TEST_F(AudioClipTest, SamplesMadeInCodeMustFormMonoOrStereoFrames) {
    // Three samples cannot fill stereo frames, but they are valid mono, so the rate case below
    // fails for its rate alone.
    const std::vector<float> three(3, 0.0f);
    EXPECT_THROW(AudioClip::FromSamples("odd", 2, 48000, three), ArgumentException);
    // Six samples make exactly one frame of six channels, which leaves the channel count as the
    // only thing to refuse.
    EXPECT_THROW(AudioClip::FromSamples("surround", 6, 48000, std::vector<float>(6)),
                 ArgumentException);
    EXPECT_THROW(AudioClip::FromSamples("rate", 1, 0, three), ArgumentException);
    const auto clip = AudioClip::FromSamples("ok", 1, 48000, three);
    EXPECT_EQ(clip->FrameCount(), 3);
    EXPECT_DOUBLE_EQ(clip->Length(), 3.0 / 48000);
}

}  // namespace
