/*
 * Holds the title settings in a slot that belongs to the current runtime, so one run's settings do
 * not carry over into the next.
 */
#include "engine/scene/RunTitleSettings.h"

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {
struct TitleSettingsSlot {
    std::unique_ptr<TitleSettings> settings;
};
}  // namespace

const TitleSettings& RunTitleSettings() {
    TitleSettingsSlot* slot = Runtime::Current().FindStatic<TitleSettingsSlot>();
    if (!slot || !slot->settings)
        throw InvalidOperationException("No title settings are installed for this run.");
    return *slot->settings;
}

// Can be asked outside a run, where it is false; the other two functions throw there.
bool HasRunTitleSettings() {
    Runtime* runtime = Runtime::CurrentOrNull();
    TitleSettingsSlot* slot = runtime ? runtime->FindStatic<TitleSettingsSlot>() : nullptr;
    return slot && slot->settings;
}

// Takes ownership; a second call frees the previous settings, so callers must not keep references
// across it.
void InstallRunTitleSettings(std::unique_ptr<TitleSettings> settings) {
    Runtime::Current().Static<TitleSettingsSlot>().settings = std::move(settings);
}

}  // namespace Engine
