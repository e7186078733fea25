#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

class AudioClip;
class AudioDevice;
class AudioMixerGroup;

// One sound on its way out: a source's own clip, or one of its one-shots. Private to the audio
// package. A voice plays on the output when there is one and it has room; otherwise it keeps
// time by itself, so that a game behaves the same with and without a sound card. A streamed
// clip is decoded a quarter second at a time into a queue that stays a second ahead of the
// output, topped up each frame and before each slice of a loopback render.
class AudioVoice {
public:
    explicit AudioVoice(AudioDevice& device);
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // Starts `clip` from `seconds` (clamped into the clip), replacing whatever played.
    void Play(std::shared_ptr<const AudioClip> clip, double seconds);
    // Silences the voice; it forgets its clip's position.
    void Stop();
    // The owner's pause; the application's is on top of it.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

    // Started and not yet ended; a paused voice is started but not playing.
    bool IsStarted() const;
    bool IsPlaying() const { return IsStarted() && !paused_; }
    // Position in the clip, seconds; 0 when stopped.
    double Time() const;
    void SetTime(double seconds);

    // Linear factor before the group's; pitch as a rate (1 is as recorded).
    void SetGain(float gain);
    void SetPitch(float pitch);
    void SetLoop(bool loop);
    void SetGroup(std::shared_ptr<AudioMixerGroup> group);

private:
    friend class AudioDevice;

    struct Stream;

    bool Sounding() const;
    // Restarts a streamed clip at time_, its queue filled afresh.
    void StartStream();
    // Drops played pieces of the stream, decodes new ones, and restarts after running dry.
    void ServiceStream();
    void FillStream();
    // Notes that the output's source has come to its clip's end.
    void PollEnd() const;
    float EffectiveGain() const;
    // Starts or pauses the output's source to match Sounding().
    void ApplyRun();
    void ApplyGain();
    // Notes a natural end, moves simulated time on and applies the mixer's changes.
    void Refresh(double elapsedSeconds);
    // The device is going away first; the voice goes on without an output.
    void Detach();

    AudioDevice* device_;
    unsigned source_ = 0;  // the output's source; 0 when the voice keeps its own time
    std::shared_ptr<const AudioClip> clip_;
    std::unique_ptr<Stream> stream_;
    std::shared_ptr<AudioMixerGroup> group_;
    float gain_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    mutable bool started_ = false;
    bool paused_ = false;
    mutable double time_ = 0;  // kept here while there is no source
    std::uint64_t mixerVersion_ = 0;
    float appliedGain_ = -1.0f;
};

}  // namespace Engine
