#pragma once

#include "engine/scene/Component.h"

namespace Orvenna::AV {
class AudioSettingsService;
}

namespace App::Common {

// The game's sound and vibration cues by game event. Each cue asks for the vibration first,
// then the sound effect, looking both services up anew.
class GameAVPlayer final : public Engine::Component {
public:
    void CountDown();
    void StartHorn();
    void PlayerJumpLong();
    void PointPanelLand();
    void Slide();
    void Tap();
    void DialogOpen();
    void DialogClose();
    void GoalSuccess();
    void PlayerImpact();
    void PlayerCollide();
    void PlayerFall();
    void PlayerJumpShort();
    void PlayerJumpBoost();
    void PlayerLanding();
    void PlayerMove();
    void BoostItemCollide();
    void ChangeVehicle();
    void Explosion();
    void CarCollision();
    void PicoPocoHit();
    void SpecialItemSelected();

    // Music 1, cut in without a fade.
    void PlayBGM();
    // The stored sound-effect volume, 0 to 1 (1 when nothing is stored).
    float GetSEVolume();

private:
    Orvenna::AV::AudioSettingsService* audioSettings_ = nullptr;
};

}  // namespace App::Common
