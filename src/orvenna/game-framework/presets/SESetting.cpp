/*
 * Connects the sound effects row to the audio services, reading from the settings service and
 * writing to both.
 */
#include "orvenna/game-framework/presets/SESetting.h"

#include "engine/assets/ComponentRegistry.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/game-framework/RequireService.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::SESetting);

namespace Orvenna::GameFramework::Presets {

float SESetting::StoredVolume() {
    return RequireService<AV::AudioSettingsService>().GetSEVolume();
}

void SESetting::ApplyVolume(float volume) {
    RequireService<AV::AudioService>().SetSEVolume(volume);
    // StoredVolume reads from this service, so it must receive the same value as the audio
    // service.
    RequireService<AV::AudioSettingsService>().SetSeVolume(volume);
}

}  // namespace Orvenna::GameFramework::Presets
