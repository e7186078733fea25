#include "engine/scene/RunTitleSettings.h"

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {
struct Slot {
    std::unique_ptr<TitleSettings> settings;
};
}  // namespace

const TitleSettings& RunTitleSettings() {
    Slot* slot = Runtime::Current().FindStatic<Slot>();
    if (!slot || !slot->settings)
        throw InvalidOperationException("No title settings are installed for this run.");
    return *slot->settings;
}

bool HasRunTitleSettings() {
    Runtime* runtime = Runtime::CurrentOrNull();
    Slot* slot = runtime ? runtime->FindStatic<Slot>() : nullptr;
    return slot && slot->settings;
}

void InstallRunTitleSettings(std::unique_ptr<TitleSettings> settings) {
    Runtime::Current().Static<Slot>().settings = std::move(settings);
}

}  // namespace Engine
