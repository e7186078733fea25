/*
 * Keeps the run's preference store among the current runtime's statics, so that it ends with that
 * runtime.
 */
#include "engine/scene/RunPreferences.h"

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {
struct Slot {
    std::unique_ptr<Preferences> preferences;
};
}  // namespace

Preferences& RunPreferences() {
    Slot* slot = Runtime::Current().FindStatic<Slot>();
    if (!slot || !slot->preferences)
        throw InvalidOperationException("No preference store is installed for this run.");
    return *slot->preferences;
}

// Unlike RunPreferences, this answers false instead of throwing when no runtime is running.
bool HasRunPreferences() {
    Runtime* runtime = Runtime::CurrentOrNull();
    Slot* slot = runtime ? runtime->FindStatic<Slot>() : nullptr;
    return slot && slot->preferences;
}

// Installing again destroys the earlier store, and references obtained from RunPreferences die
// with it.
void InstallRunPreferences(std::unique_ptr<Preferences> preferences) {
    Runtime::Current().Static<Slot>().preferences = std::move(preferences);
}

}  // namespace Engine
