#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "orvenna/av/AudioLoader.h"
#include "orvenna/base/Service.h"

namespace Engine {
class AudioMixerGroup;
class AudioSource;
class SceneObject;
}  // namespace Engine

namespace Orvenna::AV {

// The user's music and effect volumes, 0 to 1: the float preferences "orvenna_av_bgm" and
// "orvenna_av_se", 1 when absent. Setting one does not save the store at once.
class AudioSettingsService : public Base::Service::Service<AudioSettingsService> {
public:
    struct PreferenceKey {
        static constexpr std::string_view Bgm = "orvenna_av_bgm";
        static constexpr std::string_view Se = "orvenna_av_se";
    };
    float GetBGMVolume();
    void SetBGMVolume(float volume);
    float GetSEVolume();
    void SetSeVolume(float volume);
};

// Music and effects by id. Music plays on two looping sources so that one track can fade out
// while the next fades in; effects are one-shots on one source. The project loader holds the
// title's sounds, the package-common loader the framework's: effects 0 dialog close, 1 dialog
// open, 2 button click. Volumes go to the mixers' "BGMVolume" and "SEVolume" in decibels.
// Nothing plays before InitializeAsync has completed, nor a clip that is not preloaded.
class AudioService : public Base::Service::Service<AudioService> {
public:
    static constexpr std::string_view kPackageCommonMasterAddress =
        "Packages/com.orvenna.av/Runtime/Audio/AutoRegistered/Master/"
        "PackageCommonAudioMaster.asset";
    static constexpr std::string_view MasterMixerGroupPath = "Master";
    static constexpr std::string_view BGMMixerGroupPath = "Master/BGM";
    static constexpr std::string_view SEMixerGroupPath = "Master/SE";
    static constexpr std::string_view MasterVolumeParameterName = "MasterVolume";
    static constexpr std::string_view BGMVolumeParameterName = "BGMVolume";
    static constexpr std::string_view SEVolumeParameterName = "SEVolume";

    AudioService();
    ~AudioService() override;

    // Loads both mixers and sets up the sources on a persistent object named after this service.
    // A second call completes at once, or once the first has; a failed one leaves the service
    // uninitialised (and a later call tries again).
    Engine::Task<> InitializeAsync(std::shared_ptr<IAudioLoader> audioLoader,
                                   Engine::CancellationToken token = {});
    // Preloads every clip of both loaders, together.
    Engine::Task<> PreloadAllAudiosAsync(Engine::CancellationToken token = {});

    // Plays the project's music track. With a fade while music plays, the old track falls to 0
    // over the first half and stops, and the new one starts silent and rises over the second
    // half; with nothing playing it rises over the whole fade; fade 0 cuts at once.
    void PlayBGM(int bgmId, float fadeDuration);
    // Holds the main track where it is and stops one fading out.
    void PauseBGM();
    void ResumeBGM();
    void PlaySE(int seId);
    void PlayPackageCommonSE(int seId);
    // Applies a volume (0 to 1) to both mixers, without storing it.
    void SetBGMVolume(float volume);
    void SetSEVolume(float volume);

    // -80 dB at 0, about -6.02 at 0.5, 0 dB at 1 and above.
    static float VolumeToDecibel(float volume);

    bool IsInitialized() const { return isInitialized_; }
    IAudioLoader* AudioLoader() const { return audioLoader_.get(); }
    IAudioLoader* PackageCommonAudioLoader() const { return packageCommonAudioLoader_.get(); }
    const std::shared_ptr<Engine::AudioMixer>& Mixer() const { return mixer_; }
    const std::shared_ptr<Engine::AudioMixer>& PackageCommonAudioMixer() const {
        return packageCommonMixer_;
    }
    Engine::AudioSource* BGMMainSource() const { return bgm_[0].source.Get(); }
    Engine::AudioSource* BGMSubSource() const { return bgm_[1].source.Get(); }
    Engine::AudioSource* SESource() const { return seSource_.Get(); }
    Engine::SceneObject* GlobalObject() const { return globalObject_.Get(); }
    // Pairs of key and source; one after initialisation, key -1.
    const std::vector<std::pair<int, Engine::Handle<Engine::AudioSource>>>& LoopSESources() const {
        return loopSeSources_;
    }

private:
    struct MusicSource {
        Engine::Handle<Engine::AudioSource> source;
        std::vector<Engine::Tween> fades;
    };

    void PlayClip(std::shared_ptr<const Engine::AudioClip> clip, float volume, float fade);
    static void EndFades(MusicSource& music);
    static void Stop(MusicSource& music);
    void Fade(MusicSource& music, float to, double seconds, double delay, bool stopAfter);
    void PlayOnce(IAudioLoader* loader, int seId);
    Engine::AudioMixer* RoutingMixer() const;

    bool isInitialized_ = false;
    bool isInitializing_ = false;
    std::shared_ptr<IAudioLoader> audioLoader_;
    std::shared_ptr<IAudioLoader> packageCommonAudioLoader_;
    std::shared_ptr<Engine::AudioMixer> mixer_;
    std::shared_ptr<Engine::AudioMixer> packageCommonMixer_;
    Engine::Handle<Engine::SceneObject> globalObject_;
    std::array<MusicSource, 2> bgm_;
    Engine::Handle<Engine::AudioSource> seSource_;
    std::vector<std::pair<int, Engine::Handle<Engine::AudioSource>>> loopSeSources_;
};

// A mixer's group by its path of names from the master, "Master/BGM"; null when there is none.
std::shared_ptr<Engine::AudioMixerGroup> FindGroupByPath(Engine::AudioMixer& mixer,
                                                         std::string_view path);

}  // namespace Orvenna::AV
