#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetStore.h"
#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/scene/Fields.h"

namespace Engine {
class AudioClip;
class AudioMixer;
}  // namespace Engine

namespace Orvenna::AV {

// One entry of an audio master: a clip and its volume scale.
class AudioData : public Engine::FieldList {
public:
    Engine::AssetReference<Engine::AudioClip>& AssetRef() { return assetRef; }
    float Volume() const { return volume; }
    void DescribeFields(Engine::FieldVisitor& fields) override;

    Engine::AssetReference<Engine::AudioClip> assetRef;
    float volume = 1;
};

// A title's (or the framework's) sounds: the mixer, and the music and effects whose positions
// are their ids. A JSON data asset:
//   {"mixer": "Audio/AudioMixer", "bgm": [{"assetRef": "Audio/Drums", "volume": 0.8}], "se": []}
class DefaultAudioMaster : public Engine::FieldList {
public:
    Engine::AssetReference<Engine::AudioMixer>& MixerReference() { return mixer; }
    std::vector<AudioData>& BGMs() { return bgm; }
    std::vector<AudioData>& SEs() { return se; }
    int BGMCount() const { return static_cast<int>(bgm.size()); }
    int SECount() const { return static_cast<int>(se.size()); }
    // For authoring tools.
    void Initialize(std::string mixerAddress, std::vector<AudioData> bgmEntries,
                    std::vector<AudioData> seEntries);
    void DescribeFields(Engine::FieldVisitor& fields) override;

    Engine::AssetReference<Engine::AudioMixer> mixer;
    std::vector<AudioData> bgm;
    std::vector<AudioData> se;
};

// What the audio service needs of a source of sounds. Lookups never load; they see what the
// preload has loaded.
class IAudioLoader {
public:
    virtual ~IAudioLoader() = default;
    virtual Engine::Task<std::shared_ptr<Engine::AudioMixer>> LoadMixerAsync(
        Engine::CancellationToken token) = 0;
    virtual Engine::Task<> PreloadAllAudiosAsync(Engine::CancellationToken token) = 0;
    virtual std::shared_ptr<const Engine::AudioClip> GetBGM(int bgmId) = 0;
    // 0 for an id without an entry.
    virtual float GetBGMVolumeScale(int bgmId) = 0;
    virtual std::shared_ptr<const Engine::AudioClip> GetSE(int seId) = 0;
    virtual float GetSEVolumeScale(int seId) = 0;
};

// A loader over one audio master asset. The master and everything loaded from it stay loaded
// for the rest of the run.
class DefaultAudioLoader : public IAudioLoader {
public:
    static constexpr std::string_view kDefaultMasterAddress = "Audio/AudioMaster";

    // An empty address means the default.
    explicit DefaultAudioLoader(std::string masterAddress = {});

    // Loads the master again (each call), then its mixer. Cancelled when the token is, before or
    // after either load.
    Engine::Task<std::shared_ptr<Engine::AudioMixer>> LoadMixerAsync(
        Engine::CancellationToken token) override;
    // Loads every clip, music first, all at once; the first failure ends it.
    Engine::Task<> PreloadAllAudiosAsync(Engine::CancellationToken token) override;
    std::shared_ptr<const Engine::AudioClip> GetBGM(int bgmId) override;
    float GetBGMVolumeScale(int bgmId) override;
    std::shared_ptr<const Engine::AudioClip> GetSE(int seId) override;
    float GetSEVolumeScale(int seId) override;

    // The clip of the entry, loaded now unless it is loaded already; none for an id without an
    // entry. Throws InvalidOperationException before LoadMixerAsync has loaded the master.
    Engine::Task<std::shared_ptr<const Engine::AudioClip>> LoadBGMAsync(
        int bgmId, Engine::CancellationToken token);
    Engine::Task<std::shared_ptr<const Engine::AudioClip>> LoadSEAsync(
        int seId, Engine::CancellationToken token);

    std::string MasterAddress;

private:
    Engine::Task<DefaultAudioMaster*> LoadMasterAsync(Engine::CancellationToken token);
    Engine::Task<std::shared_ptr<const Engine::AudioClip>> LoadAsync(
        std::vector<AudioData>* list, int id, Engine::CancellationToken token);
    std::vector<AudioData>* List(bool music);

    DefaultAudioMaster* master_ = nullptr;
    std::vector<Engine::AssetHandle<DefaultAudioMaster>> masterHandles_;
};

}  // namespace Orvenna::AV
