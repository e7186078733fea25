/*
 * Turns game events into vibration and sound. Each cue method passes a vibration type and a sound
 * id to Cue, which skips a service the locator does not have. PlayBGM and GetSEVolume go to the
 * audio services directly, and only the settings service is kept between calls.
 */
#include "app/common/GameAVPlayer.h"

#include <optional>

#include "engine/assets/ComponentRegistry.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/av/VibrationService.h"
#include "orvenna/base/ServiceLocator.h"

namespace App::Common {

namespace {

using Orvenna::AV::VibrationType;
using Orvenna::Base::Service::ServiceLocator;

// Must stay outside the real sound ids; 0 is one of them, as CarCollision plays it.
constexpr int kNoSound = -1;

// The vibration (when given), then the sound (when given).
void Cue(std::optional<VibrationType> vibration, int seId) {
    if (vibration) {
        if (auto* service = ServiceLocator::Get<Orvenna::AV::VibrationService>()) {
            service->Vibrate(*vibration);
        }
    }
    // Tested apart from the vibration, so a missing vibration service does not silence the sound.
    if (seId != kNoSound) {
        if (auto* service = ServiceLocator::Get<Orvenna::AV::AudioService>()) service->PlaySE(seId);
    }
}

constexpr auto kSelection = VibrationType::Selection;
constexpr auto kLight = VibrationType::ImpactLight;

}  // namespace

void GameAVPlayer::CountDown() {
    Cue(kSelection, 13);
}
void GameAVPlayer::StartHorn() {
    Cue(kSelection, 14);
}
void GameAVPlayer::PlayerJumpLong() {
    Cue(kSelection, 8);
}
void GameAVPlayer::PointPanelLand() {
    Cue(kLight, 5);
}
void GameAVPlayer::Slide() {
    Cue(kLight, 6);
}
void GameAVPlayer::Tap() {
    Cue(kSelection, 19);
}
void GameAVPlayer::DialogOpen() {
    Cue(kSelection, 18);
}
void GameAVPlayer::DialogClose() {
    Cue(kSelection, 17);
}
// With nullopt Cue skips its vibration half, so only sound 1 plays.
void GameAVPlayer::GoalSuccess() {
    Cue(std::nullopt, 1);
}
// Vibration only: kNoSound keeps Cue from looking up the audio service.
void GameAVPlayer::PlayerImpact() {
    Cue(kSelection, kNoSound);
}
void GameAVPlayer::PlayerCollide() {
    Cue(kSelection, kNoSound);
}
void GameAVPlayer::PlayerFall() {
    Cue(kSelection, 12);
}
void GameAVPlayer::PlayerJumpShort() {
    Cue(kLight, 9);
}
void GameAVPlayer::PlayerJumpBoost() {
    Cue(kLight, 7);
}
void GameAVPlayer::PlayerLanding() {
    Cue(kLight, 10);
}
void GameAVPlayer::PlayerMove() {
    Cue(std::nullopt, 11);
}
void GameAVPlayer::BoostItemCollide() {
    Cue(kLight, 4);
}
// Plays the same sound as StartHorn, 14, but with the light impact in place of the selection
// vibration.
void GameAVPlayer::ChangeVehicle() {
    Cue(kLight, 14);
}
void GameAVPlayer::Explosion() {
    Cue(kLight, 2);
}
void GameAVPlayer::CarCollision() {
    Cue(kLight, 0);
}
void GameAVPlayer::PicoPocoHit() {
    Cue(kLight, 18);
}
void GameAVPlayer::SpecialItemSelected() {
    Cue(std::nullopt, 13);
}

void GameAVPlayer::PlayBGM() {
    if (auto* service = ServiceLocator::Get<Orvenna::AV::AudioService>()) service->PlayBGM(1, 0);
}

// Read every frame by the engine sound, so the service is looked up once: a lookup builds its
// key, and a frame allocates nothing.
float GameAVPlayer::GetSEVolume() {
    // A null result is not final: each call looks again until the service is found, and the volume
    // reads 1 meanwhile. Once found, the pointer is used for the rest of this component's life, so
    // the service must live at least as long.
    if (!audioSettings_) audioSettings_ = ServiceLocator::Get<Orvenna::AV::AudioSettingsService>();
    return audioSettings_ ? audioSettings_->GetSEVolume() : 1.0f;
}

}  // namespace App::Common

ENGINE_REGISTER_COMPONENT(App::Common::GameAVPlayer);
