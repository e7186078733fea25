/*
 * Keeps the current Runtime's animatable fields in one list, which is searched from the front by
 * exact name.
 */
#include "engine/animation/AnimationProperties.h"

#include "engine/scene/Runtime.h"

namespace Engine {

AnimationProperties& AnimationProperties::Current() {
    return Runtime::Current().Static<AnimationProperties>();
}

const AnimationProperties::Entry* AnimationProperties::Find(std::string_view name) const {
    for (const auto& entry : entries_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// Overwriting in place keeps one entry per name, so Find never meets an outdated duplicate.
void AnimationProperties::Add(Entry entry) {
    for (auto& existing : entries_) {
        if (existing.name == entry.name) {
            existing = std::move(entry);
            return;
        }
    }
    entries_.push_back(std::move(entry));
}

}  // namespace Engine
