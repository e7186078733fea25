/*
 * Turns sound files, bytes in memory and samples made in code into AudioClip objects. FromMemory
 * picks a decoder by the leading tag, the decoder fills a Decoded with interleaved samples, and
 * the private constructor takes those over; Load only reads the file first. The streamed loaders
 * open a VorbisDecoder just long enough to check the shape and one frame, then keep the path or a
 * copy of the encoded bytes. Samples made in code go through Make, which checks their shape
 * itself. Bad sound data ends in LoadException, a bad sample array in ArgumentException. The one
 * piece of shared state is the atomic id counter.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>
#include <fmt/std.h>
#include "engine/audio/VorbisDecoder.h"
#include "engine/core/Exception.h"

namespace Engine {
namespace {

constexpr int kMaximumFrequency = 384000;

// Atomic because clips may be made on several threads at once. The first clip gets 1, so 0 is not
// handed out as an id.
std::atomic<std::uint64_t> nextId{1};

// Being noreturn, it lets callers go straight on after a failed check as if the check had held.
[[noreturn]] void Fail(std::string_view name, std::string_view what) {
    throw LoadException(fmt::format("{}: {}", name, what));
}

// Has to pass before a clip is built: the constructor divides by the channel count, and
// DecodeVorbis has buffer room for two channels at most.
void CheckShape(std::string_view name, int channels, int frequency) {
    if (channels < 1 || channels > 2)
        Fail(name, fmt::format("{} channels; only mono and stereo sounds are played", channels));
    if (frequency < 1 || frequency > kMaximumFrequency)
        Fail(name, fmt::format("a sample rate of {} Hz is out of range", frequency));
}

// Copies the values as they lie in memory, so a clip's data is in the machine's own byte order,
// whatever order the file used.
template <class T>
void Append(std::vector<std::byte>& bytes, const T* values, std::size_t count) {
    const auto* raw = reinterpret_cast<const std::byte*>(values);
    bytes.insert(bytes.end(), raw, raw + count * sizeof(T));
}

// What a decoder hands over: the samples as the clip stores them.
struct Decoded {
    int channels = 0;
    int frequency = 0;
    AudioClip::SampleFormat format = AudioClip::SampleFormat::Int16;
    std::vector<std::byte> data;
};

// Puts the little-endian bytes together by shifts, so neither the machine's byte order nor the
// alignment of `p` matters: 44 AC 00 00 in hex gives 44100. The caller must make sure that four
// bytes are there.
std::uint32_t ReadU32(const std::byte* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t ReadU16(const std::byte* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1])
                                                                        << 8);
}

// False when the bytes end before the tag would, so callers may probe short or empty input without
// checking its length first.
bool HasTag(std::span<const std::byte> bytes, std::size_t at, std::string_view tag) {
    return bytes.size() >= at + tag.size() &&
           std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

struct WavFormat {
    int encoding = 0;  // 1 integer PCM, 3 IEEE float
    int channels = 0;
    int frequency = 0;
    int bits = 0;
};

// RIFF WAVE: integer PCM of 8, 16, 24 or 32 bits, or 32-bit float. 8- and 16-bit sounds stay
// 16-bit; the rest become floats.
Decoded DecodeWav(std::span<const std::byte> bytes, std::string_view name) {
    if (!HasTag(bytes, 8, "WAVE")) Fail(name, "not a WAVE file");
    WavFormat format;
    bool haveFormat = false;
    std::span<const std::byte> data;
    bool haveData = false;
    // Chunks start after the 12 bytes of "RIFF", the overall size and "WAVE". The overall size is
    // not read; the walk is bounded by the bytes really present.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = ReadU32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (HasTag(bytes, at, "fmt ")) {
            // The fields read below reach up to byte 16 of the chunk, and they must all lie inside
            // the input.
            if (size < 16 || size > available) Fail(name, "the format chunk is damaged");
            const std::byte* f = bytes.data() + body;
            format.encoding = ReadU16(f);
            format.channels = ReadU16(f + 2);
            // Clamped so that the cast cannot turn negative; CheckShape then rejects the huge
            // value with its usual message.
            format.frequency = static_cast<int>(std::min<std::uint32_t>(
                ReadU32(f + 4), static_cast<std::uint32_t>(std::numeric_limits<int>::max())));
            format.bits = ReadU16(f + 14);
            // WAVE_FORMAT_EXTENSIBLE names the real encoding in its sub-format.
            if (format.encoding == 0xFFFE) {
                // The sub-format's first two bytes are at offset 24, so 26 bytes are needed; the
                // check above only vouched for 16.
                if (size < 26) Fail(name, "the extended format chunk is damaged");
                format.encoding = ReadU16(f + 24);
            }
            haveFormat = true;
        } else if (HasTag(bytes, at, "data")) {
            // A writer that streamed the file may leave the size too large; take what is there.
            data = bytes.subspan(body, std::min<std::size_t>(size, available));
            haveData = true;
        }
        // The two chunks may come in either order, so the walk goes on until both are found;
        // whatever follows them is not looked at.
        if (haveFormat && haveData) break;
        // Chunks are padded to an even length, and the padding is not counted in the size: a
        // 5-byte chunk at 12 has its body at 20 and the next chunk at 26.
        at = body + size + (size & 1u);
        // Nothing can follow a chunk that claims more than is left. Leaving here also avoids
        // relying on `at`, which could wrap around where size_t has 32 bits.
        if (size > available) break;
    }
    if (!haveFormat) Fail(name, "no format chunk");
    if (!haveData) Fail(name, "no data chunk");
    CheckShape(name, format.channels, format.frequency);

    const bool integer = format.encoding == 1 && (format.bits == 8 || format.bits == 16 ||
                                                  format.bits == 24 || format.bits == 32);
    const bool floating = format.encoding == 3 && format.bits == 32;
    if (!integer && !floating) {
        Fail(name, fmt::format("encoding {} with {} bits is not supported", format.encoding,
                               format.bits));
    }
    const std::size_t width = static_cast<std::size_t>(format.bits / 8);
    // Rounds down to whole frames, dropping a cut-off tail: 10 bytes of 16-bit stereo are 5
    // samples, which become 2 frames or 4 samples. The checks above keep both divisors from being
    // zero.
    const std::size_t count = data.size() / width / static_cast<std::size_t>(format.channels) *
                              static_cast<std::size_t>(format.channels);
    if (count == 0) Fail(name, "no samples");
    const std::byte* p = data.data();
    Decoded out{format.channels, format.frequency, AudioClip::SampleFormat::Int16, {}};

    if (format.bits <= 16) {
        std::vector<std::int16_t> samples(count);
        for (std::size_t i = 0; i < count; ++i) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes
            // 0 and 255 becomes 32512.
            samples[i] = format.bits == 8
                             ? static_cast<std::int16_t>((static_cast<int>(p[i]) - 128) * 256)
                             : static_cast<std::int16_t>(ReadU16(p + 2 * i));
        }
        Append(out.data, samples.data(), count);
        return out;
    }
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::byte* s = p + width * i;
        if (floating) {
            const std::uint32_t raw = ReadU32(s);
            float value;
            std::memcpy(&value, &raw, sizeof value);
            // An infinity or NaN from a damaged file would spoil everything it is mixed with, so
            // it becomes silence.
            samples[i] = std::isfinite(value) ? value : 0.0f;
        } else if (format.bits == 24) {
            // The three bytes go into the upper part of the word, so that the sample's sign bit
            // lands in bit 31 and the 32-bit scale fits: 0x400000 becomes 0x40000000, which gives
            // 0.5, and 0x800000 gives -1.
            const std::uint32_t raw = static_cast<std::uint32_t>(s[0]) << 8 |
                                      static_cast<std::uint32_t>(s[1]) << 16 |
                                      static_cast<std::uint32_t>(s[2]) << 24;
            samples[i] = static_cast<float>(static_cast<std::int32_t>(raw)) / 2147483648.0f;
        } else {
            samples[i] = static_cast<float>(static_cast<std::int32_t>(ReadU32(s))) / 2147483648.0f;
        }
    }
    out.format = AudioClip::SampleFormat::Float32;
    Append(out.data, samples.data(), count);
    return out;
}

Decoded DecodeVorbis(std::span<const std::byte> bytes, std::string_view name) {
    VorbisDecoder decoder(bytes, name);
    CheckShape(name, decoder.Channels(), decoder.Frequency());
    const auto channels = static_cast<std::size_t>(decoder.Channels());
    Decoded out{decoder.Channels(), decoder.Frequency(), AudioClip::SampleFormat::Int16, {}};
    // The length read from the last page is only a hint: a damaged file may claim anything.
    const auto hinted = static_cast<std::size_t>(decoder.ClaimedFrames()) * channels * 2;
    // Caps the reservation at 64 times the input's size, so a false length cannot ask for absurd
    // amounts of memory. A longer sound still decodes in full; the vector just grows.
    out.data.reserve(std::min<std::size_t>(hinted, bytes.size() * 64));
    constexpr int kChunkFrames = 4096;
    std::int16_t chunk[kChunkFrames * 2];
    // Read counts frames, not samples, hence the factor. The chunk has room for stereo; a mono
    // sound fills only half of it.
    while (const int got = decoder.Read(chunk, kChunkFrames))
        Append(out.data, chunk, static_cast<std::size_t>(got) * channels);
    // Only a sound without a single decoded frame is refused. If decoding stops later on, the part
    // before that point becomes the clip.
    if (out.data.empty()) Fail(name, decoder.LastError());
    return out;
}

std::vector<std::byte> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file.string(), "cannot be opened");
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0) Fail(file.string(), "cannot be read");
    std::vector<std::byte> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a short read, as when the file shrinks after its size was taken. An empty file
    // passes and is reported by FromMemory instead.
    if (!in) Fail(file.string(), "cannot be read");
    return bytes;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, SampleFormat format,
                     std::vector<std::byte> data)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      format_(format),
      data_(std::move(data)),
      id_(nextId.fetch_add(1)) {
    const std::size_t width = format == SampleFormat::Int16 ? 2 : 4;
    // 400 bytes of 16-bit stereo are 400 / 2 / 2 = 100 frames. A streamed clip arrives without
    // data and gets 0 here, which Streamed then replaces. It must use `data_`, as `data` has been
    // moved from.
    frames_ = static_cast<std::int64_t>(data_.size() / width / static_cast<std::size_t>(channels));
}

AudioClip::~AudioClip() = default;

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    return FromMemory(ReadFile(file), file.string());
}

std::shared_ptr<const AudioClip> AudioClip::LoadStreamed(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char tag[4] = {};
    if (!in.read(tag, sizeof tag))
        Fail(file.string(), in.is_open() ? "the file is empty" : "the file cannot be opened");
    // Checked before a decoder is made, so that a WAV file gets a message saying what is wrong
    // with it.
    if (std::string_view(tag, sizeof tag) != "OggS")
        Fail(file.string(), "only Ogg Vorbis sounds are streamed");
    in.close();
    std::shared_ptr<AudioClip> clip;
    {
        VorbisDecoder decoder(file, file.string());
        clip = Streamed(decoder, file.string());
    }
    // Set while the clip is still reachable as non-const; from the return on, it is shared as
    // const.
    clip->streamedFile_ = file;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromMemoryStreamed(std::span<const std::byte> bytes,
                                                               std::string name) {
    if (!HasTag(bytes, 0, "OggS")) Fail(name, "only Ogg Vorbis sounds are streamed");
    std::shared_ptr<AudioClip> clip;
    {
        VorbisDecoder decoder(bytes, name);
        clip = Streamed(decoder, std::move(name));
    }
    // The clip keeps its own copy, so the caller's bytes need not outlive this call.
    clip->encoded_.assign(bytes.begin(), bytes.end());
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Streamed(VorbisDecoder& decoder, std::string name) {
    CheckShape(name, decoder.Channels(), decoder.Frequency());
    const std::int64_t frames = decoder.ClaimedFrames();
    std::int16_t first[2];
    // Decoding one frame proves that the sound data can be read, not just the headers. The frame
    // is thrown away; `first` has room for its two channels.
    if (frames <= 0 || decoder.Read(first, 1) == 0) Fail(name, decoder.LastError());
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), decoder.Channels(),
                                                  decoder.Frequency(), SampleFormat::Int16, {}));
    clip->frames_ = frames;
    clip->streamed_ = true;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromMemory(std::span<const std::byte> bytes,
                                                       std::string name) {
    Decoded decoded;
    if (HasTag(bytes, 0, "RIFF")) {
        decoded = DecodeWav(bytes, name);
    } else if (HasTag(bytes, 0, "OggS")) {
        decoded = DecodeVorbis(bytes, name);
    } else {
        Fail(name, bytes.empty() ? "the file is empty" : "neither an Ogg Vorbis nor a WAV sound");
    }
    // The Vorbis path may have reserved far more than it used, and a clip can live long.
    decoded.data.shrink_to_fit();
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), decoded.channels,
                                                          decoded.frequency, decoded.format,
                                                          std::move(decoded.data)));
}

template <class T>
std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, int channels, int frequency,
                                                 std::span<const T> samples) {
    // The order matters: the channel count is checked before it serves as a divisor. Seven samples
    // in stereo are refused, while an empty span passes and makes a clip of 0 frames.
    if (channels < 1 || channels > 2 || frequency < 1 || frequency > kMaximumFrequency ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        throw ArgumentException(
            fmt::format("{}: {} samples, {} channels at {} Hz do not make a mono or stereo clip",
                        name, samples.size(), channels, frequency));
    }
    std::vector<std::byte> bytes;
    Append(bytes, samples.data(), samples.size());
    return std::shared_ptr<const AudioClip>(new AudioClip(
        std::move(name), channels, frequency,
        std::is_same_v<T, float> ? SampleFormat::Float32 : SampleFormat::Int16, std::move(bytes)));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int channels,
                                                        int frequency,
                                                        std::span<const float> samples) {
    // The element type alone decides the clip's format: floats are kept as Float32, 16-bit
    // integers as Int16, and neither is converted.
    return Make<float>(std::move(name), channels, frequency, samples);
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int channels,
                                                        int frequency,
                                                        std::span<const std::int16_t> samples) {
    return Make<std::int16_t>(std::move(name), channels, frequency, samples);
}

}  // namespace Engine
