#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

class AudioClip;
class AudioMixerGroup;
class AudioVoice;

// Plays a clip, and one-shots on top of it, through the runtime's audio device. All sound is 2D.
// A source sounds only while it is active and enabled: disabling or destroying it stops
// everything it plays, and with playOnAwake set it starts its clip each time it is enabled.
// Its volume, pitch and output group apply to its clip and its one-shots alike.
class AudioSource final : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // A new clip stops the old one.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    // 0 to 1, clamped.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // Playback rate, 0 to 3 (clamped): 2 plays an octave up and twice as fast.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // The mixer group whose volume applies; null plays straight to the output.
    const std::shared_ptr<AudioMixerGroup>& OutputGroup() const { return group_; }
    void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group);

    // Starts the clip from the start, or from where SetTime put it while stopped. Ignored, with
    // a warning, while the source is not active and enabled.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Makes the source's voice and those of `oneShots` overlapping one-shots now, as a stage
    // loads, rather than at their first play in the middle of it.
    void PrepareVoices(int oneShots = 0);
    // Plays `clip` once over whatever plays, at Volume() times `volumeScale`. Any number may
    // overlap; each ends by itself.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // True while the clip or a one-shot is sounding; false when paused or ended.
    bool IsPlaying() const;
    // Position in the clip, seconds. Setting it seeks (clamped into the clip).
    double Time() const;
    void SetTime(double seconds);

    void DescribeFields(FieldVisitor& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    struct OneShot {
        std::unique_ptr<AudioVoice> voice;
        float scale = 1.0f;
    };

    AudioVoice& MainVoice();
    template <class F>
    void ForEachVoice(F&& f);

    std::shared_ptr<const AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool paused_ = false;
    double startAt_ = 0;  // where the next Play starts
    std::unique_ptr<AudioVoice> main_;
    std::vector<OneShot> oneShots_;
};

}  // namespace Engine
