/*
 * Loads a tree of volume groups from JSON and turns their decibels into linear gain factors.
 * FromJson checks the text as it builds, groups first and parameters second, because a parameter
 * is resolved by searching the finished tree. From then on the tree keeps its shape, and SetFloat
 * changes volumes in it and raises version_. AudioVoice compares that number on its refresh and
 * works out its gain again when it differs.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonDocumentReader.h"

namespace Engine {

using Json = nlohmann::json;

// Multiplies factors from this group up to the master, which equals adding their decibels: -20 dB
// under a master at 20 dB gives 0.1 * 10 = 1. A group at -80 dB contributes 0, so nothing above it
// can make its sources audible.
float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_)
        gain *= AudioMixer::DecibelsToGain(g->volume_);
    return gain;
}

AudioMixer::~AudioMixer() = default;

float AudioMixer::DecibelsToGain(float decibels) {
    // Written as a negated comparison so that NaN also ends as silence.
    if (!(decibels > kMinimumDecibels)) return 0.0f;
    // Twenty decibels are a factor of ten: -20 gives 0.1, and 20 or more gives 10.
    return std::pow(10.0f, std::min(decibels, kMaximumDecibels) / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string_view text,
                                                 std::string_view sourceName) {
    // The checks below rely on Fail not returning: the code after them uses the values as already
    // valid.
    const JsonDocumentReader reader(sourceName);
    const Json root = reader.Parse(text);
    if (!root.is_object()) reader.Fail("", "must be an object");
    reader.OnlyKeys(root, "", {"master", "parameters"});
    if (!root.contains("master")) reader.Fail("master", "missing");

    // The constructor is private, out of reach of make_shared; FindGroup needs the mixer to be
    // owned by a shared_ptr.
    std::shared_ptr<AudioMixer> mixer(new AudioMixer());
    // Names seen so far in the whole tree, not just among siblings, since Find looks groups up by
    // name alone.
    std::vector<std::string> names;
    // Depth first; `field` is the path of `node` for messages.
    auto build = [&](auto& self, const Json& node, const std::string& field,
                     AudioMixerGroup* parent) -> std::unique_ptr<AudioMixerGroup> {
        if (!node.is_object()) reader.Fail(field, "must be an object");
        reader.OnlyKeys(node, field, {"name", "volume", "groups"});
        const auto name = node.find("name");
        if (name == node.end() || !name->is_string() || name->get<std::string>().empty())
            reader.Fail(field + ".name", "must be a non-empty string");
        const std::string groupName = name->get<std::string>();
        if (std::find(names.begin(), names.end(), groupName) != names.end())
            reader.Fail(field + ".name", fmt::format("a second group named \"{}\"", groupName));
        // Recorded before the children are built, so a child repeating its parent's name is
        // refused too.
        names.push_back(groupName);

        float volume = 0.0f;
        if (const auto v = node.find("volume"); v != node.end()) {
            if (!v->is_number() || *v < kMinimumDecibels || *v > kMaximumDecibels)
                reader.Fail(field + ".volume", "must be a number of decibels from -80 to 20");
            volume = v->get<float>();
        }
        // The group lives on the heap, so the address its children keep as their parent stays good
        // when the owning pointer moves into groups_ or master_.
        std::unique_ptr<AudioMixerGroup> group(
            new AudioMixerGroup(*mixer, parent, groupName, volume));
        if (const auto children = node.find("groups"); children != node.end()) {
            if (!children->is_array()) reader.Fail(field + ".groups", "must be an array");
            for (std::size_t i = 0; i < children->size(); ++i) {
                group->groups_.push_back(self(self, (*children)[i],
                                              fmt::format("{}.groups[{}]", field, i), group.get()));
            }
        }
        return group;
    };
    // Indexing a const Json requires the key to exist, which the check above ensures. Find needs
    // master_ set before the parameters are read.
    mixer->master_ = build(build, root["master"], "master", nullptr);

    if (const auto parameters = root.find("parameters"); parameters != root.end()) {
        if (!parameters->is_object()) reader.Fail("parameters", "must be an object");
        for (const auto& [key, value] : parameters->items()) {
            const std::string field = "parameters." + key;
            if (!value.is_string()) reader.Fail(field, "must name a group");
            AudioMixerGroup* group = mixer->Find(value.get<std::string>());
            if (!group) {
                reader.Fail(field,
                            fmt::format("no group is named \"{}\"", value.get<std::string>()));
            }
            // Two parameters may name the same group; setting one then changes what the other
            // reads.
            mixer->parameters_.emplace_back(key, group);
        }
    }
    return mixer;
}

// Searches depth first, a group before its children, and dereferences master_ unchecked.
AudioMixerGroup* AudioMixer::Find(std::string_view name) const {
    auto search = [name](auto& self, AudioMixerGroup& group) -> AudioMixerGroup* {
        if (group.name_ == name) return &group;
        for (const auto& child : group.groups_) {
            if (AudioMixerGroup* found = self(self, *child)) return found;
        }
        return nullptr;
    };
    return search(search, *master_);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
    AudioMixerGroup* group = Find(name);
    if (!group) return nullptr;
    // Shares the mixer's reference count but points at the group, which the mixer itself owns.
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), group);
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (auto& [name, group] : parameters_) {
        if (name != parameter) continue;
        // std::clamp would let NaN through, so it is turned into silence first.
        if (std::isnan(decibels)) decibels = kMinimumDecibels;
        group->volume_ = std::clamp(decibels, kMinimumDecibels, kMaximumDecibels);
        // Raised even when the volume ends up the same; voices then recompute their gain but skip
        // the OpenAL call if it is equal.
        ++version_;
        return true;
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    for (const auto& [name, group] : parameters_) {
        if (name != parameter) continue;
        // Gives the stored, clamped value: after SetFloat with 50 this reads 20. An unknown name
        // leaves the argument untouched.
        decibels = group->volume_;
        return true;
    }
    return false;
}

}  // namespace Engine
