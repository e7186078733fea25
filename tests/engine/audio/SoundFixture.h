#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "support/engine/TestRuntime.h"

namespace Testing {

enum class WavEncoding { Int8, Int16, Int24, Int32, Float32 };

// A RIFF WAVE file in memory holding `samples` (interleaved, -1 to 1) in that encoding, integers
// scaled by 2^(bits-1). With `extensible` the format chunk takes the extended form. A chunk of
// another kind comes first, as many writers leave one.
std::vector<std::byte> MakeWav(std::span<const float> samples, int channels, int rate,
                               WavEncoding encoding, bool extensible = false);

// The samples as an Ogg Vorbis file, made by the encoder that the content tools use (vorbis-tools)
// in `folder`; empty when it fails.
std::vector<std::byte> EncodeVorbis(std::span<const float> samples, int channels, int rate,
                                    const std::filesystem::path& folder);

// A folder of its own for a test, removed with it.
// `channels` interleaved copies of a sine wave.
std::vector<float> Sine(double frequency, double amplitude, double seconds, int rate,
                        int channels = 2);
// A level that rises from 0 to 1 over the clip, so that a sample tells where playback is.
std::vector<float> Ramp(double seconds, int rate, int channels = 2);
// The same value throughout.
std::vector<float> Level(float value, double seconds, int rate, int channels = 2);

// Root mean square of one channel of an interleaved stereo mix.
double Rms(std::span<const float> stereo, int channel);

// A runtime with a loopback device at 48 kHz: what plays is mixed only when Render asks.
class LoopbackRig {
public:
    static constexpr int kRate = 48000;

    explicit LoopbackRig(Engine::AudioOutput output = Engine::AudioOutput::Loopback);

    Engine::AudioDevice& device() { return *device_; }
    TestRuntime& rig() { return rig_; }
    // The next `seconds` of the mix, interleaved stereo.
    std::vector<float> Render(double seconds);

private:
    TestRuntime rig_;
    Engine::AudioDevice* device_;
};

}  // namespace Testing
