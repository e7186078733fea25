#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class AudioMixer;

// A node of a mixer's tree. Its volume, in decibels, scales every source routed to it and every
// group below it.
class AudioMixerGroup {
public:
    const std::string& Name() const { return name_; }
    AudioMixerGroup* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return groups_; }
    AudioMixer& Mixer() const { return *mixer_; }

    // Decibels, -80 to 20; -80 is silence.
    float Volume() const { return volume_; }
    // The linear factor for a source routed here: this group's and all its parents' volumes.
    float Gain() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, AudioMixerGroup* parent, std::string name, float volume)
        : mixer_(&mixer), parent_(parent), name_(std::move(name)), volume_(volume) {}

    AudioMixer* mixer_;
    AudioMixerGroup* parent_;
    std::string name_;
    float volume_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
};

// A tree of groups under one master group, with named parameters that set group volumes.
// Mixers are data:
//
//   {"master": {"name": "Master", "volume": 0, "groups": [
//        {"name": "Music"}, {"name": "Effects", "volume": -3}]},
//    "parameters": {"BgmVolume": "Music", "SeVolume": "Effects"}}
//
// Group names are unique within a mixer; a group's volume defaults to 0 dB.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float kMinimumDecibels = -80.0f;
    static constexpr float kMaximumDecibels = 20.0f;

    // Throws LoadException naming `sourceName` and the field at fault.
    static std::shared_ptr<AudioMixer> FromJson(std::string_view text,
                                                std::string_view sourceName = "mixer");
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    AudioMixerGroup& Master() const { return *master_; }
    // The group of that name, or null. The pointer keeps the whole mixer alive.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);

    // Sets the group behind an exposed parameter, clamped to -80..20 dB; false for an unknown
    // name (and nothing changes).
    bool SetFloat(std::string_view parameter, float decibels);
    // The parameter's value in decibels; false for an unknown name.
    bool GetFloat(std::string_view parameter, float& decibels) const;

    // Changes whenever any group's volume does, so that players know when to look again.
    std::uint64_t Version() const { return version_; }

    // Decibels to a linear factor: 0 dB is 1, -6 dB about a half, -80 dB and below exactly 0.
    static float DecibelsToGain(float decibels);

private:
    AudioMixer() = default;
    AudioMixerGroup* Find(std::string_view name) const;

    std::unique_ptr<AudioMixerGroup> master_;
    std::vector<std::pair<std::string, AudioMixerGroup*>> parameters_;
    std::uint64_t version_ = 0;
};

}  // namespace Engine
