/*
 * Connects the music volume setting to the audio services.
 */
#include "orvenna/game-framework/presets/BGMSetting.h"

#include "engine/assets/ComponentRegistry.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/game-framework/RequireService.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::BGMSetting);

namespace Orvenna::GameFramework::Presets {

float BGMSetting::StoredVolume() {
    return RequireService<AV::AudioSettingsService>().GetBGMVolume();
}

void BGMSetting::ApplyVolume(float volume) {
    // The first call goes to the audio service, the second to the settings StoredVolume reads.
    // Without an audio service this throws before anything is stored.
    RequireService<AV::AudioService>().SetBGMVolume(volume);
    RequireService<AV::AudioSettingsService>().SetBGMVolume(volume);
}

}  // namespace Orvenna::GameFramework::Presets
