/*
 * Keeps the process-wide list of component types and looks them up by name or by exact type with a
 * linear search. Registration runs during static initialisation, so Instance builds the list on
 * first use.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace Engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(Entry entry) {
    for (const auto& known : entries_) {
        // The type is compared before the name, so repeating a registration passes silently and
        // only a real clash is logged.
        if (*known->type == *entry.type) return;
        if (known->name == entry.name) {
            Log::Error("Component type {} is registered twice by different types.", entry.name);
            return;
        }
    }
    const auto colon = entry.name.rfind("::");
    // "App::Car" gives "Car"; a name without a namespace is its own short name.
    entry.shortName = colon == std::string::npos ? entry.name : entry.name.substr(colon + 2);
    // Entries are allocated one by one, so pointers handed out by Find survive growth of the
    // vector.
    entries_.push_back(std::make_unique<Entry>(std::move(entry)));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name,
                                                        std::string* ambiguous) const {
    const Entry* byShortName = nullptr;
    std::string candidates;
    int shortMatches = 0;
    for (const auto& entry : entries_) {
        // A full name wins even after short matches: "Car" finds a global Car although App::Car
        // exists.
        if (entry->name == name) return entry.get();
        if (entry->shortName == name) {
            byShortName = entry.get();
            candidates += (shortMatches++ ? " or " : "") + entry->name;
        }
    }
    if (shortMatches == 1) return byShortName;
    if (shortMatches > 1 && ambiguous) *ambiguous = candidates;
    return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::type_info& type) const {
    for (const auto& entry : entries_) {
        if (*entry->type == type) return entry.get();
    }
    return nullptr;
}

}  // namespace Engine

// The engine's own plain transform, which templates name when they replace nothing.
ENGINE_REGISTER_COMPONENT(Engine::Transform);
