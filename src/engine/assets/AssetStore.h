#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/TypeName.h"

namespace Engine {

class SceneManager;

// The file found for an address, as a loader sees it.
struct AssetFile {
    std::string address;         // "Kit/Panel"
    std::string name;            // the address with the file's extension, "Kit/Panel.png"
    std::filesystem::path path;  // where it is on disk
    // The whole file; a failed read throws LoadException naming `name`.
    std::string ReadAll() const;
};

namespace detail {

struct AssetEntry {
    std::shared_ptr<void> asset;
    int claims = 0;
};

// The shared state of one load: every copy of a handle refers to the same one.
class AssetRequest {
public:
    ~AssetRequest();
    void Release();
    void Complete(std::shared_ptr<AssetEntry> entry, std::exception_ptr error);
    void* Result() const;

    std::string address;
    std::string typeName;
    const std::type_info* type = nullptr;
    std::int64_t dueFrame = 0;
    bool done = false;
    bool released = false;
    std::exception_ptr error;
    std::shared_ptr<AssetEntry> entry;  // set, and claimed, once done without error
    std::vector<std::function<void()>> callbacks;
};

}  // namespace detail

// A load of an asset of type T. It is done on a later frame, with the asset or an error. While a
// copy of the handle lives, and until Release(), the asset counts as used; copies share one count.
template <class T>
class AssetHandle {
public:
    AssetHandle() = default;

    bool IsValid() const { return request_ != nullptr; }
    bool IsDone() const { return request_ && request_->done; }
    bool Succeeded() const { return IsDone() && !request_->error; }
    // The failure, once done: a LoadException naming the address or the file and field.
    std::exception_ptr Error() const { return request_ ? request_->error : nullptr; }
    const std::string& Address() const { return Request().address; }

    // The asset. Throws the load's error, or InvalidOperationException before it is done or
    // after Release().
    T& Result() const { return *static_cast<T*>(Request().Result()); }
    T* operator->() const { return &Result(); }

    // Runs once the load is done (at once when it is done already).
    void OnCompleted(std::function<void(const AssetHandle&)> callback) const {
        if (Request().done) {
            callback(*this);
            return;
        }
        Request().callbacks.push_back(
            [callback = std::move(callback), self = *this] { callback(self); });
    }

    // Gives up this use of the asset. UnloadUnusedAssets frees assets that nothing uses.
    void Release() const {
        if (request_) request_->Release();
    }

private:
    friend class AssetStore;
    explicit AssetHandle(std::shared_ptr<detail::AssetRequest> request)
        : request_(std::move(request)) {}
    detail::AssetRequest& Request() const {
        if (!request_) throw InvalidOperationException("The asset handle is empty.");
        return *request_;
    }

    std::shared_ptr<detail::AssetRequest> request_;
};

// Assets by address. An address is a path without extension under one of the content roots
// ("Dialog/DialogMaster", "Kit/Panel"); the first root holding a file with one of the type's
// extensions wins. One store exists per run (Current()); each asset is read once and shared until
// a sweep finds it unused.
//
// Loaders are registered by asset type. Templates (.json) and TextAsset (.txt, .json, .bytes) are
// built in; other packages add theirs with ENGINE_REGISTER_ASSET_LOADER or RegisterLoader.
class AssetStore {
public:
    // Reads one file into an asset; throws LoadException naming the file for bad content. A loader
    // may hand back a unique or a shared pointer.
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const AssetFile& file)>;

    // A load asked for at frame N is done in the EarlyUpdate phase of frame N + kLoadFrames,
    // whatever the disk's speed: the file is read then.
    static constexpr int kLoadFrames = 1;

    AssetStore();
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // The store of the running runtime.
    static AssetStore& Current();

    // `assets` and `generated` beside the running program, in that order.
    static std::vector<std::filesystem::path> DefaultRoots();
    const std::vector<std::filesystem::path>& Roots() const { return roots_; }
    // Earlier roots win. Loaded assets stay as they are.
    void SetRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }

    // Replaces this store's loader for T. `extensions` include the dot: {".png"}.
    template <class T>
    void RegisterLoader(std::vector<std::string> extensions, Loader<T> load) {
        AddLoader(typeid(T), TypeName<T>(), std::move(extensions), Erase(std::move(load)));
    }
    // For every store made from now on; for static initialisers (ENGINE_REGISTER_ASSET_LOADER).
    template <class T>
    static bool RegisterDefaultLoader(std::vector<std::string> extensions, Loader<T> load) {
        AddDefaultLoader(typeid(T), TypeName<T>(), std::move(extensions), Erase(std::move(load)));
        return true;
    }

    // Done on a later frame (see kLoadFrames). An unknown address is the handle's error; a type
    // with no loader throws InvalidOperationException at once.
    template <class T>
    AssetHandle<T> Load(std::string_view address) {
        return AssetHandle<T>(Request(typeid(T), address, false));
    }
    // Done at once; throws LoadException for an unknown address or bad content.
    template <class T>
    AssetHandle<T> LoadNow(std::string_view address) {
        return AssetHandle<T>(Request(typeid(T), address, true));
    }

    template <class T>
    bool IsLoaded(std::string_view address) const {
        return FindEntry(typeid(T), address) != nullptr;
    }
    // Handles (and asset references) that use the asset now; 0 when unused or not loaded.
    template <class T>
    int UseCount(std::string_view address) const {
        const auto* entry = FindEntry(typeid(T), address);
        return entry ? entry->claims : 0;
    }
    std::size_t LoadedCount() const { return entries_.size(); }
    // Frees every loaded asset that no handle uses; returns how many went.
    std::size_t UnloadUnusedAssets();

    // Makes `scenes` fill scene NAME from the template "Scenes/NAME", and read it ahead by loading
    // the template. Removed with this store.
    void InstallSceneSource(SceneManager& scenes);

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const AssetFile&)>;
    struct LoaderEntry {
        std::string typeName;
        std::vector<std::string> extensions;
        ErasedLoader load;
    };
    using Key = std::pair<std::type_index, std::string>;

    template <class T>
    static ErasedLoader Erase(Loader<T> load) {
        return [load = std::move(load)](const AssetFile& file) -> std::shared_ptr<void> {
            return std::shared_ptr<T>(load(file));
        };
    }
    void AddLoader(const std::type_info& type, std::string typeName,
                   std::vector<std::string> extensions, ErasedLoader load);
    static void AddDefaultLoader(const std::type_info& type, std::string typeName,
                                 std::vector<std::string> extensions, ErasedLoader load);
    std::shared_ptr<detail::AssetRequest> Request(const std::type_info& type,
                                                  std::string_view address, bool now);
    // Reads the asset, or finds it read already; throws LoadException.
    std::shared_ptr<detail::AssetEntry> Obtain(const std::type_info& type,
                                               const std::string& address);
    const detail::AssetEntry* FindEntry(const std::type_info& type, std::string_view address) const;
    void CompleteDue();

    std::vector<std::filesystem::path> roots_;
    std::map<std::type_index, LoaderEntry> loaders_;
    std::map<Key, std::shared_ptr<detail::AssetEntry>> entries_;
    // Loads being read now, outermost first, to tell a cycle of includes.
    std::vector<Key> reading_;
    std::vector<std::shared_ptr<detail::AssetRequest>> pending_;
    bool stepping_ = false;
    SceneManager* sceneSourceOwner_ = nullptr;
};

#define ENGINE_ASSET_CONCAT2(a, b) a##b
#define ENGINE_ASSET_CONCAT(a, b) ENGINE_ASSET_CONCAT2(a, b)

// Registers a default loader at static initialisation, in a .cpp file. `load` is a function
// std::unique_ptr<Type>(const AssetFile&); the extensions follow:
// ENGINE_REGISTER_ASSET_LOADER(Engine::Texture, LoadTexture, ".png", ".jpg");
#define ENGINE_REGISTER_ASSET_LOADER(Type, load, ...)                             \
    namespace {                                                                   \
    [[maybe_unused]] const bool ENGINE_ASSET_CONCAT(registeredLoader, __LINE__) = \
        ::Engine::AssetStore::RegisterDefaultLoader<Type>({__VA_ARGS__}, load);   \
    }                                                                             \
    static_assert(true, "")

}  // namespace Engine
