/*
 * Ties a settings switch to the vibration service: the service gives the starting state, and each
 * switch is written back to it.
 */
#include "orvenna/game-framework/presets/VibrationSetting.h"

#include "engine/assets/ComponentRegistry.h"
#include "orvenna/av/VibrationService.h"
#include "orvenna/game-framework/RequireService.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::VibrationSetting);

namespace Orvenna::GameFramework::Presets {

// Replaces the base's lookup by settings key, so the key plays no part in the starting state.
void VibrationSetting::SetDefaultAsBool() {
    SetIsOn(RequireService<AV::VibrationSettingsService>().IsVibrationEnabled());
}

void VibrationSetting::OnToggled(bool enabled) {
    SettingsToggleContent::OnToggled(enabled);
    RequireService<AV::VibrationSettingsService>().SetVibrationEnabled(enabled);
}

}  // namespace Orvenna::GameFramework::Presets
