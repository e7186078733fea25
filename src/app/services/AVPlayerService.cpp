/*
 * Gives each cue as a vibration and a sound, looking both services up at every call; either may be
 * missing and the other is still used.
 */
#include "app/services/AVPlayerService.h"

#include "orvenna/av/AudioService.h"
#include "orvenna/av/VibrationService.h"
#include "orvenna/base/ServiceLocator.h"

namespace App::Services {

namespace {
void Cue(int seId) {
    using Orvenna::Base::Service::ServiceLocator;
    if (auto* vibration = ServiceLocator::Get<Orvenna::AV::VibrationService>()) {
        vibration->Vibrate(Orvenna::AV::VibrationType::Selection);
    }
    if (auto* audio = ServiceLocator::Get<Orvenna::AV::AudioService>()) audio->PlaySE(seId);
}
}  // namespace

void AVPlayerService::Tap() {
    Cue(19);
}
void AVPlayerService::DialogOpen() {
    Cue(18);
}
void AVPlayerService::DialogClose() {
    Cue(17);
}

}  // namespace App::Services
