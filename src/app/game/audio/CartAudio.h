#pragma once

#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Engine {
class AudioSource;
}
namespace App::Common {
class GameAVPlayer;
}

namespace App::Game {

class PlayerCar;

// The player's engine loop: on while the car drives on the ground outside a slide, off when it
// stops, flies or slides; muted while the sound-effect volume is 0. Each new loop starts silent
// at a random point of the clip and comes up to full volume at the next frame. The car keeps
// one source for each loop once it has played it, and stopping only stops it.
class CartAudio final : public Engine::Component {
public:
    bool StartedSound() const { return startedSound_; }
    Engine::AudioSource* EngineSource() const { return highAccel_.Get(); }

    void Start() override;
    void Update() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    // Plays `clip` from `kept`, the loop's own source, which it adds the first time.
    Engine::AudioSource& SetUpEngineAudioSource(Engine::Handle<Engine::AudioSource>& kept,
                                                Engine::AssetReference<Engine::AudioClip>& clip,
                                                float volume);
    void StopSound();
    void StartSound();
    void SetAudioSourcesActive(bool active);
    void StartWindSound();
    void StopWindSound();
    // The wind loop has no watches of its own.
    void ObserveStartWindSound() {}
    void ObserveStopWindSound() {}
    // Ends the start and stop watches: the loop stays as it is from then on.
    void DisposeAllStreams() { watching_ = false; }

private:
    void ObserveStopSound();
    void ObserveStartSound();

    Engine::AssetReference<Engine::AudioClip> highAccelClip_;
    Engine::AssetReference<Engine::AudioClip> windClip_;
    Engine::Handle<Engine::AudioSource> engineLoop_;  // kept
    Engine::Handle<Engine::AudioSource> windLoop_;    // kept
    Engine::Handle<Engine::AudioSource> highAccel_;   // engineLoop_ while it plays
    Engine::Handle<Engine::AudioSource> windSource_;
    bool startedSound_ = false;
    bool startedWindSound_ = false;
    bool watching_ = true;
    PlayerCar* playerCar_ = nullptr;
    Common::GameAVPlayer* gameAVPlayer_ = nullptr;
    std::vector<Engine::AudioSource*> sources_;  // reused
};

}  // namespace App::Game
