#include "orvenna/game-framework/presets/SESetting.h"

#include "engine/assets/ComponentRegistry.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/game-framework/RequireService.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::SESetting);

namespace Orvenna::GameFramework::Presets {

void SESetting::SetDefaultAsFloat(float /*defaultValue*/) {
    SetIsOn(RequireService<AV::AudioSettingsService>().GetSEVolume() > 0);
}

void SESetting::OnToggled(bool enabled) {
    SettingsToggleContent::OnToggled(enabled);
    const float volume = enabled ? VolumeDefault : 0.0f;
    RequireService<AV::AudioService>().SetSEVolume(volume);
    RequireService<AV::AudioSettingsService>().SetSeVolume(volume);
}

}  // namespace Orvenna::GameFramework::Presets
