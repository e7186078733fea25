/*
 * Plays music and sound effects through sources on one persistent object, with volumes set on the
 * mixers in decibels. InitializeAsync loads the mixers, builds the sources and applies the stored
 * volumes; until it succeeds, the play, pause and resume calls return without effect. Slot 0 of
 * bgm_ holds the main music source and slot 1 the one fading out, and a crossfade swaps the slots
 * instead of moving clips. Both loaders' effects share one source. The settings service only
 * stores volumes, so a change made there during play must also be passed to AudioService.
 */
#include "orvenna/av/AudioService.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/async/Tasks.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeName.h"
#include "engine/scene/RunPreferences.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "orvenna/base/ServiceLocator.h"

namespace Orvenna::AV {

namespace {

// The sound effects that may overlap without the effect source making a voice mid-play.
constexpr int kPreparedSoundEffects = 4;

// Called inside InitializeAsync's try block, so a missing settings service makes the
// initialisation fail.
AudioSettingsService& Settings() {
    auto* settings = Base::Service::ServiceLocator::Get<AudioSettingsService>();
    if (!settings) throw Engine::InvalidOperationException("The audio settings are not available.");
    return *settings;
}

// The active object of that name in a loaded scene, or null.
Engine::SceneObject* FindActiveRoot(const std::string& name) {
    Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
    auto search = [&](Engine::Scene& scene) -> Engine::SceneObject* {
        for (const auto& root : scene.RootObjects()) {
            if (!root->IsDestroyed() && root->ActiveInHierarchy() && root->Name() == name)
                return root.get();
        }
        return nullptr;
    };
    // The persistent scene is searched first, which is where InitializeAsync puts its object.
    if (auto* found = search(scenes.PersistentScene())) return found;
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        if (auto* found = search(scenes.GetSceneAt(i))) return found;
    }
    return nullptr;
}

}  // namespace

float AudioSettingsService::GetBGMVolume() {
    return Engine::RunPreferences().GetFloat(PreferenceKey::Bgm, 1);
}
// Stored as given, without clamping; VolumeToDecibel limits the range when the volume is applied.
void AudioSettingsService::SetBGMVolume(float volume) {
    Engine::RunPreferences().SetFloat(PreferenceKey::Bgm, volume);
}
float AudioSettingsService::GetSEVolume() {
    return Engine::RunPreferences().GetFloat(PreferenceKey::Se, 1);
}
void AudioSettingsService::SetSeVolume(float volume) {
    Engine::RunPreferences().SetFloat(PreferenceKey::Se, volume);
}

// Walks one name per step. For "Master/BGM" the first step takes characters 0 to 5 and must match
// the master group, the second starts at 7 and searches the master's children, and start then
// becomes 11, past the size of 10, which ends the loop.
std::shared_ptr<Engine::AudioMixerGroup> FindGroupByPath(Engine::AudioMixer& mixer,
                                                         std::string_view path) {
    Engine::AudioMixerGroup* group = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        // When no slash is left, find returns npos, and min turns that into the end of the path.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (!group) {
            if (mixer.Master().Name() != name) return nullptr;
            group = &mixer.Master();
        } else {
            auto it = std::find_if(group->Groups().begin(), group->Groups().end(),
                                   [&](const auto& child) { return child->Name() == name; });
            if (it == group->Groups().end()) return nullptr;
            group = it->get();
        }
        start = end + 1;
    }
    return group ? mixer.FindGroup(group->Name()) : nullptr;
}

// Made here and not in InitializeAsync, so this loader is never null, unlike the project's.
AudioService::AudioService()
    : packageCommonAudioLoader_(
          std::make_shared<DefaultAudioLoader>(std::string(kPackageCommonMasterAddress))) {}

AudioService::~AudioService() = default;

float AudioService::VolumeToDecibel(float volume) {
    // The lower bound keeps the logarithm finite at 0: 20 * log10(0.0001) is -80. A volume of 0.1
    // gives -20.
    const float clamped = std::clamp(volume, 0.0001f, 1.0f);
    return std::clamp(20.0f * std::log10(clamped), -80.0f, 0.0f);
}

// Either mixer may be missing. Before they are loaded the call changes nothing, and
// InitializeAsync later applies the stored volume, not this one.
void AudioService::SetBGMVolume(float volume) {
    const float decibels = VolumeToDecibel(volume);
    if (mixer_) mixer_->SetFloat(BGMVolumeParameterName, decibels);
    if (packageCommonMixer_) packageCommonMixer_->SetFloat(BGMVolumeParameterName, decibels);
}

void AudioService::SetSEVolume(float volume) {
    const float decibels = VolumeToDecibel(volume);
    if (mixer_) mixer_->SetFloat(SEVolumeParameterName, decibels);
    if (packageCommonMixer_) packageCommonMixer_->SetFloat(SEVolumeParameterName, decibels);
}

// The project's mixer has precedence; the package-common one serves when there is no project
// loader.
Engine::AudioMixer* AudioService::RoutingMixer() const {
    return mixer_ ? mixer_.get() : packageCommonMixer_.get();
}

Engine::Task<> AudioService::InitializeAsync(std::shared_ptr<IAudioLoader> audioLoader,
                                             Engine::CancellationToken token) {
    if (isInitialized_) co_return;
    if (isInitializing_) {
        // A caller that arrives during the first call waits for the flag to drop. It returns
        // normally whether the first call succeeded or threw, so IsInitialized tells the outcome.
        co_await Engine::Tasks::WaitWhile([this] { return isInitializing_; }, Engine::Phase::Update,
                                          token);
        co_return;
    }
    isInitializing_ = true;
    try {
        audioLoader_ = audioLoader;
        mixer_ = nullptr;
        if (audioLoader_) mixer_ = co_await audioLoader_->LoadMixerAsync(token);
        packageCommonMixer_ = co_await packageCommonAudioLoader_->LoadMixerAsync(token);

        const std::string name = Engine::TypeName<AudioService>();
        // A missing mixer group throws after the object has been created, so a retry can find the
        // object of the failed attempt here and removes it before making its own.
        if (Engine::SceneObject* old = FindActiveRoot(name)) Engine::SceneObject::Destroy(*old);
        Engine::SceneObject& global = Engine::SceneObject::Create(name);
        Engine::Runtime::Current().Scenes().MakePersistent(global);
        globalObject_ = global;

        // All sources take their groups from this one mixer, so with a project mixer the
        // package-common effects also go through the project's effect group.
        Engine::AudioMixer& routing = *RoutingMixer();
        auto route = [&](std::string_view path) {
            auto group = FindGroupByPath(routing, path);
            if (!group) {
                throw Engine::LoadException(
                    fmt::format("The audio mixer has no group \"{}\".", path));
            }
            return group;
        };
        const auto musicGroup = route(BGMMixerGroupPath);
        for (MusicSource& music : bgm_) {
            auto& source = global.AddComponent<Engine::AudioSource>();
            source.SetPlayOnAwake(false);
            source.SetLoop(true);
            source.SetOutputGroup(musicGroup);
            music.source = source;
            music.fades.clear();
        }
        SetBGMVolume(Settings().GetBGMVolume());

        const auto effectGroup = route(SEMixerGroupPath);
        loopSeSources_.clear();
        for (int i = 0; i < 2; ++i) {
            auto& source = global.AddComponent<Engine::AudioSource>();
            source.SetPlayOnAwake(false);
            source.SetOutputGroup(effectGroup);
            if (i == 0) {
                seSource_ = source;
                // Sound effects start in the middle of play: their voices are made here.
                source.PrepareVoices(kPreparedSoundEffects);
            } else {
                loopSeSources_.emplace_back(-1, source);
            }
        }
        SetSEVolume(Settings().GetSEVolume());
    } catch (...) {
        // Cleared on failure too, or waiting callers would never return and later calls would wait
        // as well instead of trying again.
        isInitializing_ = false;
        throw;
    }
    isInitialized_ = true;
    isInitializing_ = false;
}

// Call after InitializeAsync: it sets audioLoader_ and loads the masters whose entries a
// DefaultAudioLoader preloads.
Engine::Task<> AudioService::PreloadAllAudiosAsync(Engine::CancellationToken token) {
    if (!audioLoader_) return packageCommonAudioLoader_->PreloadAllAudiosAsync(token);
    std::vector<Engine::Task<>> both;
    both.push_back(audioLoader_->PreloadAllAudiosAsync(token));
    both.push_back(packageCommonAudioLoader_->PreloadAllAudiosAsync(token));
    return Engine::Tasks::WhenAll(std::move(both));
}

void AudioService::EndFades(MusicSource& music) {
    for (Engine::Tween& fade : music.fades) fade.Kill();
    music.fades.clear();
}

// Fades end first so that none goes on changing the volume of a source that may get a new clip
// next.
void AudioService::Stop(MusicSource& music) {
    EndFades(music);
    if (Engine::AudioSource* source = music.source.Get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
}

void AudioService::Fade(MusicSource& music, float to, double seconds, double delay,
                        bool stopAfter) {
    // The lambdas capture a copy of the handle, not the MusicSource, because a swap can put
    // another source into that slot while the tween runs. They also check that the source still
    // exists.
    Engine::Handle<Engine::AudioSource> source = music.source;
    Engine::Tween fade =
        Engine::Tweens::To<float>([source] { return source.Get() ? source->Volume() : 0.0f; },
                                  [source](float volume) {
                                      if (auto* live = source.Get()) live->SetVolume(volume);
                                  },
                                  to, seconds);
    fade.SetEase(Engine::Ease::Linear).SetLink(*source);
    if (delay > 0) fade.SetDelay(delay);
    if (stopAfter) {
        // Whichever source is the sub source when the fade ends stops then.
        fade.OnComplete([this] { Stop(bgm_[1]); });
    }
    music.fades.push_back(std::move(fade));
}

void AudioService::PlayBGM(int bgmId, float fadeDuration) {
    if (!isInitialized_ || !audioLoader_) return;
    auto clip = audioLoader_->GetBGM(bgmId);
    // An unknown id or a clip that is not loaded leaves the current track playing.
    if (!clip) return;
    PlayClip(std::move(clip), audioLoader_->GetBGMVolumeScale(bgmId), fadeDuration);
}

// Picks one of three ways: a cut for fade 0, a fade-out followed by a fade-in when the main source
// is playing, or a plain rise. With fade 2 and volume 0.8 over a playing track, the old one
// reaches 0 after 1 second, and the new one stays silent for that second and reaches 0.8 at 2.
void AudioService::PlayClip(std::shared_ptr<const Engine::AudioClip> clip, float volume,
                            float fade) {
    MusicSource& main = bgm_[0];
    if (fade == 0) {
        Stop(bgm_[0]);
        Stop(bgm_[1]);
        main.source->SetClip(std::move(clip));
        main.source->SetVolume(volume);
        main.source->Play();
        return;
    }
    const double half = fade / 2.0;
    if (main.source->IsPlaying()) {
        // From here the reference main means the other source, since it names the slot; sub and
        // next are therefore taken afresh. Each source's running fades move with it.
        std::swap(bgm_[0], bgm_[1]);
        MusicSource& sub = bgm_[1];
        // The old track may still be rising from an earlier call; that fade must end before the
        // falling one starts, or both would set the same volume.
        EndFades(sub);
        Fade(sub, 0, half, 0, true);
        MusicSource& next = bgm_[0];
        // This source may still be fading out an even older track, which is cut off here.
        Stop(next);
        next.source->SetClip(std::move(clip));
        next.source->SetVolume(0);
        // Playback starts at once while the rise waits, so the first half of the fade passes over
        // the new track's opening in silence.
        next.source->Play();
        Fade(next, volume, half, half, false);
        return;
    }
    Stop(main);
    main.source->SetClip(std::move(clip));
    main.source->SetVolume(0);
    main.source->Play();
    Fade(main, volume, fade, 0, false);
}

void AudioService::PauseBGM() {
    if (!isInitialized_) return;
    if (auto* main = bgm_[0].source.Get()) main->Pause();
    // A track that was fading out is stopped and loses its clip, so ResumeBGM brings back only the
    // main one.
    Stop(bgm_[1]);
}

void AudioService::ResumeBGM() {
    if (!isInitialized_) return;
    if (auto* main = bgm_[0].source.Get()) main->UnPause();
}

// The loader is null for PlaySE when the project gave none; package-common effects still play
// then. The volume scale belongs to the single shot, so the shared source's own volume is not set.
void AudioService::PlayOnce(IAudioLoader* loader, int seId) {
    if (!isInitialized_ || !loader) return;
    auto clip = loader->GetSE(seId);
    Engine::AudioSource* source = seSource_.Get();
    if (!clip || !source) return;
    source->PlayOneShot(std::move(clip), loader->GetSEVolumeScale(seId));
}

void AudioService::PlaySE(int seId) {
    PlayOnce(audioLoader_.get(), seId);
}

void AudioService::PlayPackageCommonSE(int seId) {
    PlayOnce(packageCommonAudioLoader_.get(), seId);
}

}  // namespace Orvenna::AV
