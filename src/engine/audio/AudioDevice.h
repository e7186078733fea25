#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace Engine {

class AudioClip;
class AudioVoice;

enum class AudioOutput {
    Speakers,  // the system's default output
    Loopback,  // mixed only when Render() asks, for measuring the mix
    None,      // silence; sources still keep time with the frames
};

// The sound output of one runtime. Asking for speakers where there are none is not an error: the
// device falls back to None and everything goes on silently. Sources without a real output keep
// their time with the frames' unscaled time; those on an output keep the output's time.
// While the application is paused every sound pauses, and resumes where it was.
class AudioDevice {
public:
    static constexpr int kDefaultSampleRate = 48000;

    // The running runtime's device, opened on the speakers on first use.
    static AudioDevice& Current();
    // Opens the running runtime's device; throws InvalidOperationException if it has one already.
    static AudioDevice& Open(AudioOutput output, int sampleRate = kDefaultSampleRate);

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // What the device really has: None when the speakers could not be opened.
    AudioOutput Output() const { return output_; }
    // Frames a second of the output.
    int SampleRate() const { return sampleRate_; }

    // Mixes the next `stereo.size() / 2` frames, interleaved left and right, and so moves every
    // source on by that long. Loopback only; a device without output writes silence, one on
    // speakers throws InvalidOperationException.
    void Render(std::span<float> stereo);

    // Sounds with a voice of their own (playing, paused or stopped).
    std::size_t VoiceCount() const;
    // Bytes held by the output's copies of clips.
    std::size_t BufferBytes() const;

private:
    friend class AudioVoice;
    friend class AudioSource;
    struct Backend;

    AudioDevice(AudioOutput output, int sampleRate);
    // Per frame and before each render: ends, simulated time, mixer changes, pause.
    void Refresh(double elapsedSeconds);
    void SyncApplicationPause();
    // The output's buffer holding `clip`, uploaded on first use; 0 when there is no output.
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Add(AudioVoice& voice);
    void Remove(AudioVoice& voice);

    AudioOutput output_;
    int sampleRate_;
    bool applicationPaused_ = false;
    std::unique_ptr<Backend> backend_;
};

}  // namespace Engine
