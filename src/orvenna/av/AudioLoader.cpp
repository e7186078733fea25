/*
 * Reads an audio master from JSON, then loads its clips and looks them up by position.
 * LoadMixerAsync has to come first, because it sets master_, which the id-based methods depend on.
 * After that the asynchronous methods load clips through the asset references inside the master's
 * entries, and the Get methods read those same references without loading. Clips are handed out as
 * non-owning pointers, so holding one does not keep its clip loaded.
 */
#include "orvenna/av/AudioLoader.h"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.h"
#include "engine/async/Tasks.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "orvenna/base/AssetLoadTaskExtensions.h"

namespace Orvenna::AV {

namespace {

// The names passed to Field in the DescribeFields methods are the JSON keys. A parse error is
// rethrown as a LoadException that carries the file's name.
std::shared_ptr<DefaultAudioMaster> LoadMaster(const Engine::AssetFile& file) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(file.ReadAll());
    } catch (const nlohmann::json::exception& error) {  // 1e999 is out_of_range
        throw Engine::LoadException(file.name + ": not JSON: " + error.what());
    }
    auto master = std::make_shared<DefaultAudioMaster>();
    Engine::JsonFieldReader::Read(json, *master, file.name + ": ", nullptr);
    return master;
}

// The store keeps the clip; this pointer only refers to it.
std::shared_ptr<const Engine::AudioClip> Refer(const Engine::AudioClip* clip) {
    if (!clip) return nullptr;
    // The aliasing constructor with an empty owner gives a non-null pointer with a use count of 0:
    // copies neither keep the clip alive nor delete it.
    return std::shared_ptr<const Engine::AudioClip>(std::shared_ptr<const void>(), clip);
}

void ThrowIfCancelled(const Engine::CancellationToken& token) {
    if (token.IsCancellationRequested()) throw Engine::OperationCanceledException();
}

}  // namespace

void AudioData::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("assetRef", assetRef);
    fields.Field("volume", volume);
}

// Positions in the two vectors become the ids, so reordering the entries changes which sound an id
// means.
void DefaultAudioMaster::Initialize(std::string mixerAddress, std::vector<AudioData> bgmEntries,
                                    std::vector<AudioData> seEntries) {
    mixer.SetAddress(std::move(mixerAddress));
    bgm = std::move(bgmEntries);
    se = std::move(seEntries);
}

void DefaultAudioMaster::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("mixer", mixer);
    fields.Field("bgm", bgm);
    fields.Field("se", se);
}

DefaultAudioLoader::DefaultAudioLoader(std::string masterAddress)
    : MasterAddress(masterAddress.empty() ? std::string(kDefaultMasterAddress)
                                          : std::move(masterAddress)) {}

Engine::Task<DefaultAudioMaster*> DefaultAudioLoader::LoadMasterAsync(
    Engine::CancellationToken token) {
    ThrowIfCancelled(token);
    auto handle = Engine::AssetStore::Current().Load<DefaultAudioMaster>(MasterAddress);
    DefaultAudioMaster* master = co_await AssetLoadTaskExtensions::ToTask(handle);
    // Not ThrowIfCancelled, because the handle has to be released before the exception leaves.
    if (token.IsCancellationRequested()) {
        handle.Release();
        throw Engine::OperationCanceledException();
    }
    // LoadMixerAsync stores the raw pointer in master_, so the handle is kept here. Each further
    // load adds a handle and leaves the earlier ones held.
    masterHandles_.push_back(handle);
    co_return master;
}

Engine::Task<std::shared_ptr<Engine::AudioMixer>> DefaultAudioLoader::LoadMixerAsync(
    Engine::CancellationToken token) {
    // Set before the mixer loads, so master_ stays set even if the mixer then fails or the token
    // is cancelled.
    master_ = co_await LoadMasterAsync(token);
    ThrowIfCancelled(token);
    Engine::AudioMixer* mixer =
        co_await AssetLoadTaskExtensions::ToTask(master_->mixer.LoadAsync());
    if (token.IsCancellationRequested()) {
        master_->mixer.ReleaseAsset();
        throw Engine::OperationCanceledException();
    }
    co_return mixer->shared_from_this();
}

// Null until a master is loaded; LoadAsync turns that into an exception, while the preload counts
// it as an empty list.
std::vector<AudioData>* DefaultAudioLoader::List(bool music) {
    if (!master_) return nullptr;
    return music ? &master_->bgm : &master_->se;
}

Engine::Task<std::shared_ptr<const Engine::AudioClip>> DefaultAudioLoader::LoadAsync(
    std::vector<AudioData>* list, int id, Engine::CancellationToken token) {
    if (!list) throw Engine::InvalidOperationException("The audio master is not loaded yet.");
    // The size is cast to int so that a negative id compares as negative. With 3 entries, ids 0 to
    // 2 pass, while -1 and 3 give null.
    if (id < 0 || id >= static_cast<int>(list->size())) co_return nullptr;
    AudioData& entry = (*list)[static_cast<std::size_t>(id)];
    // A clip that is already loaded is returned without looking at the token.
    if (const Engine::AudioClip* loaded = entry.assetRef.Loaded()) co_return Refer(loaded);
    Engine::AudioClip* clip = co_await AssetLoadTaskExtensions::ToTask(entry.assetRef.LoadAsync());
    ThrowIfCancelled(token);
    co_return Refer(clip);
}

Engine::Task<std::shared_ptr<const Engine::AudioClip>> DefaultAudioLoader::LoadBGMAsync(
    int bgmId, Engine::CancellationToken token) {
    return LoadAsync(List(true), bgmId, token);
}

Engine::Task<std::shared_ptr<const Engine::AudioClip>> DefaultAudioLoader::LoadSEAsync(
    int seId, Engine::CancellationToken token) {
    return LoadAsync(List(false), seId, token);
}

Engine::Task<> DefaultAudioLoader::PreloadAllAudiosAsync(Engine::CancellationToken token) {
    ThrowIfCancelled(token);
    std::vector<Engine::Task<>> loads;
    for (bool music : {true, false}) {
        // Without a master both counts are 0, so the preload completes with nothing loaded. With 2
        // music entries and 3 effects it gathers 5 tasks.
        const int count = List(music) ? static_cast<int>(List(music)->size()) : 0;
        for (int id = 0; id < count; ++id) {
            // WhenAll is given tasks without a result, so each load is wrapped in one that drops
            // its clip. The load is a by-value parameter and therefore lives in the wrapper's
            // coroutine frame; a captured one would be lost with the temporary lambda.
            loads.push_back(
                [](Engine::Task<std::shared_ptr<const Engine::AudioClip>> load) -> Engine::Task<> {
                    co_await load;
                }(LoadAsync(List(music), id, token)));
        }
    }
    ThrowIfCancelled(token);
    co_await Engine::Tasks::WhenAll(std::move(loads));
}

namespace {
const std::vector<AudioData>* Entries(DefaultAudioMaster* master, bool music) {
    if (!master) return nullptr;
    return music ? &master->bgm : &master->se;
}

// Null has three causes that callers cannot tell apart: no master, an id out of range, or a clip
// not loaded yet.
std::shared_ptr<const Engine::AudioClip> LoadedClip(const std::vector<AudioData>* list, int id) {
    if (!list || id < 0 || id >= static_cast<int>(list->size())) return nullptr;
    return Refer((*list)[static_cast<std::size_t>(id)].assetRef.Loaded());
}

// Does not depend on the clip being loaded: an entry's volume is readable as soon as the master
// is.
float Scale(const std::vector<AudioData>* list, int id) {
    if (!list || id < 0 || id >= static_cast<int>(list->size())) return 0;
    return (*list)[static_cast<std::size_t>(id)].volume;
}
}  // namespace

std::shared_ptr<const Engine::AudioClip> DefaultAudioLoader::GetBGM(int bgmId) {
    return LoadedClip(Entries(master_, true), bgmId);
}
float DefaultAudioLoader::GetBGMVolumeScale(int bgmId) {
    return Scale(Entries(master_, true), bgmId);
}
std::shared_ptr<const Engine::AudioClip> DefaultAudioLoader::GetSE(int seId) {
    return LoadedClip(Entries(master_, false), seId);
}
float DefaultAudioLoader::GetSEVolumeScale(int seId) {
    return Scale(Entries(master_, false), seId);
}

}  // namespace Orvenna::AV

ENGINE_REGISTER_ASSET_LOADER(Orvenna::AV::DefaultAudioMaster, Orvenna::AV::LoadMaster, ".json");
