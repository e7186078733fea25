/*
 * Answers a debug switch from the run's map first and from the preference store otherwise.
 */
#include "orvenna/base/debug-menu/DebugConfigData.h"

#include "engine/scene/RunPreferences.h"

namespace Orvenna::Base::DebugMenu {

bool DebugConfigService::IsEnabled(const DebugConfigData& configKey) {
    if (auto it = configs_.find(configKey.Key()); it != configs_.end()) return it->second;
    // The default is passed as 1 or 0 so that it meets the same test as a stored value. The result
    // is not put in the map.
    return Engine::RunPreferences().GetInt(configKey.PreferenceKey(),
                                           configKey.DefaultValue() ? 1 : 0) == 1;
}

void DebugConfigService::SetEnabled(const DebugConfigData& configKey, bool enabled) {
    configs_[configKey.Key()] = enabled;
    if (configKey.ShouldSave())
        Engine::RunPreferences().SetInt(configKey.PreferenceKey(), enabled ? 1 : 0);
}

}  // namespace Orvenna::Base::DebugMenu
