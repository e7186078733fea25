/*
 * Keeps the engine loop in step with the car by comparing its speed, ground contact and slide
 * state with startedSound_ in each Update. The start and stop conditions are opposites and that
 * flag guards both, so the loop is touched only when the answer changes. StartSound leaves the
 * loop at volume 0, and Update raises it to 1 unless it has returned early for muted effects.
 */
#include "app/game/audio/CartAudio.h"

#include "app/common/GameAVPlayer.h"
#include "app/game/car/PlayerCar.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace App::Game {

void CartAudio::Start() {
    playerCar_ = Owner().GetComponent<PlayerCar>();
    if (!playerCar_)
        throw Engine::MissingReferenceException("CartAudio needs a PlayerCar beside it");
    gameAVPlayer_ = &Owner().AddComponent<Common::GameAVPlayer>();
    // SetUpEngineAudioSource adds a source only for an empty handle; with this one filled, the
    // first StartSound has none to add.
    engineLoop_ = &Owner().AddComponent<Engine::AudioSource>();  // silent until the car drives
    engineLoop_->PrepareVoices();
    // Decoded while the stage comes in, not at the race's first frame of driving.
    if (highAccelClip_.HasAddress()) highAccelClip_.LoadAsync();
}

// The two watches run in this order each frame, then the volume rule.
void CartAudio::Update() {
    if (watching_) {
        ObserveStopSound();
        ObserveStartSound();
    }
    // The watches above have already run, so startedSound_ goes on following the car while the
    // sources are disabled.
    if (gameAVPlayer_->GetSEVolume() == 0) {
        SetAudioSourcesActive(false);
        return;
    }
    sources_.clear();
    Owner().GetComponents(sources_);
    for (auto* source : sources_) {
        if (!source->IsEnabled()) {
            // One disabled source is enough to enable them all again. The break is needed because
            // SetAudioSourcesActive refills sources_, the vector this loop is walking.
            SetAudioSourcesActive(true);
            break;
        }
    }
    if (startedSound_) {
        if (auto* source = highAccel_.Get()) source->SetVolume(1);
    }
}

void CartAudio::ObserveStopSound() {
    if (!startedSound_) return;
    const bool sliding = playerCar_->GetStateMaschine().GetCurrentStateId() == StateId::SLIDE;
    // A speed of exactly 0 counts as standing still.
    if (playerCar_->Speed() <= 0 || !playerCar_->Grounded() || sliding) StopSound();
}

void CartAudio::ObserveStartSound() {
    if (startedSound_) return;
    const bool sliding = playerCar_->GetStateMaschine().GetCurrentStateId() == StateId::SLIDE;
    if (playerCar_->Speed() > 0 && playerCar_->Grounded() && !sliding) StartSound();
}

// Sets clip, volume, loop and time again at each start, so a kept source carries nothing over from
// its last run.
Engine::AudioSource& CartAudio::SetUpEngineAudioSource(
    Engine::Handle<Engine::AudioSource>& kept, Engine::AssetReference<Engine::AudioClip>& clip,
    float volume) {
    if (!kept) kept = &Owner().AddComponent<Engine::AudioSource>();
    Engine::AudioSource& source = *kept;
    Engine::AudioClip& loaded = clip.Get();
    // The reference keeps the clip loaded for as long as this component lives.
    source.SetClip(
        std::shared_ptr<const Engine::AudioClip>(std::shared_ptr<const void>(), &loaded));
    source.SetVolume(volume);
    source.SetLoop(true);
    source.SetTime(
        Engine::Runtime::Current().GetRandom().Range(0.0f, static_cast<float>(loaded.Length())));
    source.Play();
    return source;
}

void CartAudio::StopSound() {
    sources_.clear();
    Owner().GetComponents(sources_);
    // Stops each audio source on the object, the wind loop included. Only the handles to the
    // playing loops are dropped below; engineLoop_ and windLoop_ hold on to their sources for the
    // next start.
    for (auto* source : sources_) source->Stop();
    highAccel_.Reset();
    windSource_.Reset();
    startedSound_ = false;
}

void CartAudio::StartSound() {
    highAccel_ = &SetUpEngineAudioSource(engineLoop_, highAccelClip_, 0);
    startedSound_ = true;
}

void CartAudio::SetAudioSourcesActive(bool active) {
    sources_.clear();
    Owner().GetComponents(sources_);
    for (auto* source : sources_) source->SetEnabled(active);
}

void CartAudio::StartWindSound() {
    windSource_ = &SetUpEngineAudioSource(windLoop_, windClip_, 1);
    startedWindSound_ = true;
}

// StopSound silences the engine loop too, hence the fresh start at the end. If the car is not
// driving then, the stop watch ends that loop at the next Update, as long as the watches run.
void CartAudio::StopWindSound() {
    StopSound();
    startedWindSound_ = false;
    StartSound();
}

void CartAudio::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("highAccelClip", highAccelClip_);
    fields.Field("windClip", windClip_);
}

}  // namespace App::Game

ENGINE_REGISTER_COMPONENT(App::Game::CartAudio);
