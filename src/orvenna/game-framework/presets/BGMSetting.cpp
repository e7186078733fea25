#include "orvenna/game-framework/presets/BGMSetting.h"

#include "engine/assets/ComponentRegistry.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/game-framework/RequireService.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::BGMSetting);

namespace Orvenna::GameFramework::Presets {

void BGMSetting::SetDefaultAsFloat(float /*defaultValue*/) {
    SetIsOn(RequireService<AV::AudioSettingsService>().GetBGMVolume() > 0);
}

void BGMSetting::OnToggled(bool enabled) {
    SettingsToggleContent::OnToggled(enabled);
    const float volume = enabled ? VolumeDefault : 0.0f;
    RequireService<AV::AudioService>().SetBGMVolume(volume);
    RequireService<AV::AudioSettingsService>().SetBGMVolume(volume);
}

}  // namespace Orvenna::GameFramework::Presets
