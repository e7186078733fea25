/*
 * Builds the sound data the audio tests play and measure: generated waveforms, WAV files assembled
 * byte by byte in memory, Vorbis files made from those WAVs by an external encoder, and a level
 * meter. The rig at the end owns a runtime and drives the device opened in it. Lengths in seconds
 * are rounded to whole frames, and multichannel samples are interleaved.
 */
#include "SoundFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <string_view>

namespace Testing {
namespace {

// Copies the bytes in the order they have in memory; PutLittle is the one that fixes the byte
// order.
void Put(std::vector<std::byte>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::byte*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Takes exactly four bytes whatever the view's length, so a tag must have at least four
// characters.
void PutTag(std::vector<std::byte>& out, std::string_view tag) {
    Put(out, tag.data(), 4);
}

// Shifting picks the bytes by value, so the result does not depend on the host: a 16-bit 0x1234
// gives 34 12. A negative value widens with its sign, and only its low sizeof(T) bytes are kept.
template <class T>
void PutLittle(std::vector<std::byte>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(
            static_cast<std::byte>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xff));
}

}  // namespace

// The samples and the format chunk are encoded into buffers of their own first, because the
// headers written ahead of them state their sizes.
std::vector<std::byte> MakeWav(std::span<const float> samples, int channels, int rate,
                               WavEncoding encoding, bool extensible) {
    const int bits = encoding == WavEncoding::Int8    ? 8
                     : encoding == WavEncoding::Int16 ? 16
                     : encoding == WavEncoding::Int24 ? 24
                                                      : 32;
    // WAV format tags: 3 is IEEE float, 1 is integer PCM.
    const std::uint16_t tag = encoding == WavEncoding::Float32 ? 3 : 1;
    std::vector<std::byte> data;
    for (float s : samples) {
        const double v = std::clamp<double>(s, -1.0, 1.0);
        switch (encoding) {
            case WavEncoding::Int8:
                // 8-bit WAV samples are unsigned around 128: -1 gives 0, 0 gives 128, and 1 is
                // capped from 128 to 127 and gives 255.
                data.push_back(
                    static_cast<std::byte>(std::min(std::lround(v * 128.0), 127L) + 128));
                break;
            case WavEncoding::Int16:
                // Full scale is one step too large for the positive side: 1.0 scales to 32768 and
                // is capped at 32767, while -1.0 fits as -32768.
                PutLittle(data,
                          static_cast<std::uint16_t>(std::min(std::lround(v * 32768.0), 32767L)));
                break;
            // There is no 24-bit type, so the low three bytes are taken from a 32-bit value: -1.0
            // becomes 0xFF800000 and is written as 00 00 80.
            case WavEncoding::Int24: {
                const auto raw =
                    static_cast<std::uint32_t>(std::min(std::lround(v * 8388608.0), 8388607L));
                for (int i = 0; i < 3; ++i)
                    data.push_back(static_cast<std::byte>((raw >> (8 * i)) & 0xff));
                break;
            }
            case WavEncoding::Int32:
                // 1.0 scales to 2^31 before the cap, which a 32-bit long could not hold, hence
                // llround.
                PutLittle(data, static_cast<std::uint32_t>(
                                    std::min(std::llround(v * 2147483648.0), 2147483647LL)));
                break;
            case WavEncoding::Float32: {
                const float f = static_cast<float>(v);
                Put(data, &f, sizeof f);
                break;
            }
        }
    }

    std::vector<std::byte> format;
    PutLittle<std::uint16_t>(format, extensible ? 0xFFFE : tag);
    PutLittle<std::uint16_t>(format, static_cast<std::uint16_t>(channels));
    PutLittle<std::uint32_t>(format, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 48 kHz 16-bit stereo gives 192000 and 4.
    PutLittle<std::uint32_t>(format, static_cast<std::uint32_t>(rate * channels * bits / 8));
    PutLittle<std::uint16_t>(format, static_cast<std::uint16_t>(channels * bits / 8));
    PutLittle<std::uint16_t>(format, static_cast<std::uint16_t>(bits));
    if (extensible) {
        // The extension's length: 2 bytes of valid bits, 4 of channel mask and 16 of sub-format.
        PutLittle<std::uint16_t>(format, 22);
        PutLittle<std::uint16_t>(format, static_cast<std::uint16_t>(bits));
        // The speaker mask: 3 is front left and right, 4 is front centre.
        PutLittle<std::uint32_t>(format, channels == 2 ? 3 : 4);
        // The sub-format: the encoding's tag, then the fixed tail of the identifier.
        PutLittle<std::uint16_t>(format, tag);
        const unsigned char tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        Put(format, tail, sizeof tail);
    }

    std::vector<std::byte> out;
    PutTag(out, "RIFF");
    PutLittle<std::uint32_t>(out, static_cast<std::uint32_t>(4 + 8 + format.size() + 8 +
                                                             data.size() + (data.size() & 1)));
    PutTag(out, "WAVE");
    // An unrelated chunk first, as many writers leave one.
    PutTag(out, "LIST");
    PutLittle<std::uint32_t>(out, 4);
    Put(out, "INFO", 4);
    PutTag(out, "fmt ");
    PutLittle<std::uint32_t>(out, static_cast<std::uint32_t>(format.size()));
    out.insert(out.end(), format.begin(), format.end());
    PutTag(out, "data");
    // The size leaves out the pad byte: three mono 8-bit samples state 3 and occupy 4, since RIFF
    // chunks start on even offsets.
    PutLittle<std::uint32_t>(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(std::byte{0});
    return out;
}

std::vector<std::byte> EncodeVorbis(std::span<const float> samples, int channels, int rate,
                                    const std::filesystem::path& folder) {
    const auto wav = MakeWav(samples, channels, rate, WavEncoding::Int16);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the encoder opens it.
    std::ofstream(folder / "in.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    // The quotes keep a path with spaces in one argument; the encoder's messages go to a log in
    // the same folder.
    const std::string command = "oggenc -Q -q 4 -o '" + (folder / "out.ogg").string() + "' '" +
                                (folder / "in.wav").string() + "' 2>'" +
                                (folder / "oggenc.log").string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(folder / "out.ogg", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<char> chars((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

std::vector<float> Sine(double frequency, double amplitude, double seconds, int rate,
                        int channels) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<float> out;
    out.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const double v =
            amplitude * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c) out.push_back(static_cast<float>(v));
    }
    return out;
}

// Divides by the frame count, so 1 is never reached: four frames read 0, 0.25, 0.5 and 0.75.
std::vector<float> Ramp(double seconds, int rate, int channels) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<float> out;
    out.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<float>(static_cast<double>(i) / static_cast<double>(frames)));
    }
    return out;
}

std::vector<float> Level(float value, double seconds, int rate, int channels) {
    // Parentheses choose the count-and-value constructor; braces would make a list of two
    // elements.
    return std::vector<float>(
        static_cast<std::size_t>(std::lround(seconds * rate)) * static_cast<std::size_t>(channels),
        value);
}

// Starts at the channel's index, 0 or 1, and steps by whole stereo frames; a mix without samples
// for it gives 0.
double Rms(std::span<const float> stereo, int channel) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2) {
        sum += static_cast<double>(stereo[i]) * stereo[i];
        ++count;
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// rig_ is declared before device_, so the runtime exists by the time the device is opened.
LoopbackRig::LoopbackRig(Engine::AudioOutput output)
    : device_(&Engine::AudioDevice::Open(output, kRate)) {}

// Two floats per frame: 0.1 s is 4800 frames and 9600 values.
std::vector<float> LoopbackRig::Render(double seconds) {
    std::vector<float> out(static_cast<std::size_t>(std::lround(seconds * kRate)) * 2);
    device_->Render(out);
    return out;
}

}  // namespace Testing
