/*
 * Turns an address into a shared asset and tracks who still uses it. Immediate and delayed loads
 * both end in Obtain, which answers from entries_ or searches the roots, runs the type's loader
 * and stores the result. Complete then gives the request a claim on that entry, and the claim
 * lasts until Release or the death of the last handle copy. Delayed loads wait in pending_ for a
 * scheduler step that runs only while something is pending. A loader may ask the store for further
 * assets, so reading_ works as a stack of the loads in progress.
 */
#include "engine/assets/AssetStore.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Guarded.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace Engine {
namespace {

struct DefaultLoader {
    std::type_index type;
    std::string typeName;
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const AssetFile&)> load;
};

// A function-local static is built on first use, so registrations made by static initialisers in
// other source files find a live list whatever order those files start in.
std::vector<DefaultLoader>& DefaultLoaders() {
    static std::vector<DefaultLoader> loaders;
    return loaders;
}

// With A and B being read and A asked for again, this gives "A -> B -> A".
std::string Chain(const std::vector<std::pair<std::type_index, std::string>>& reading,
                  const std::string& last) {
    std::string text;
    for (const auto& key : reading) text += key.second + " -> ";
    return text + last;
}

}  // namespace

std::string AssetFile::ReadAll() const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    // The test is on the input stream, not on `bytes`: inserting an empty file sets the fail bit
    // of `bytes` only, so an empty file yields an empty string instead of an error.
    if (!in || in.bad()) throw LoadException(fmt::format("{}: the file cannot be read.", name));
    return std::move(bytes).str();
}

namespace detail {

AssetRequest::~AssetRequest() {
    Release();
}

void AssetRequest::Release() {
    // The destructor calls this too, so the flag keeps an explicit Release from giving the claim
    // back twice.
    if (released) return;
    released = true;
    // There is no entry while the load is pending or after it failed, hence no claim to return.
    // The entry itself stays in the store until a sweep.
    if (entry) --entry->claims;
    entry.reset();
}

void AssetRequest::Complete(std::shared_ptr<AssetEntry> found, std::exception_ptr failure) {
    done = true;
    error = std::move(failure);
    // A request released before its frame takes no claim, since its Release has already run and
    // would not give one back.
    if (!error && !released) {
        entry = std::move(found);
        ++entry->claims;
    }
    // The callbacks hold handles to this very request, a cycle of ownership that moving them into
    // a local breaks once they have run. `done` is set by now, so OnCompleted called from inside a
    // callback runs at once instead of joining the list.
    auto waiting = std::move(callbacks);
    for (auto& callback : waiting) RunGuarded(callback);
}

void* AssetRequest::Result() const {
    if (!done) {
        throw InvalidOperationException(
            fmt::format("The load of {} '{}' has not finished.", typeName, address));
    }
    // The error is tested before the release, so a failed load keeps reporting its own failure
    // even after Release.
    if (error) std::rethrow_exception(error);
    if (released) {
        throw InvalidOperationException(
            fmt::format("The {} '{}' was released by this handle.", typeName, address));
    }
    // Erase made a shared_ptr<T> before dropping the type, so this pointer casts straight back to
    // the T it came from.
    return entry->asset.get();
}

}  // namespace detail

AssetStore::AssetStore() : roots_(DefaultRoots()) {
    // Defaults are copied first and the built-in loaders assigned after them, so a default loader
    // for TextAsset or Template is replaced here. To override those, call RegisterLoader on the
    // finished store.
    for (const auto& loader : DefaultLoaders())
        loaders_[loader.type] = {loader.typeName, loader.extensions, loader.load};
    RegisterLoader<TextAsset>({".txt", ".json", ".bytes"}, [](const AssetFile& file) {
        return std::make_unique<TextAsset>(file.ReadAll());
    });
    RegisterLoader<Template>({".json"}, [this](const AssetFile& file) {
        return Template::Parse(file.ReadAll(), file.name, *this);
    });
}

AssetStore::~AssetStore() {
    // The installed scene functions capture this store, so they must go before it does.
    if (sceneSourceOwner_) sceneSourceOwner_->SetSceneSource(nullptr);
    // Loads that never finish: their callbacks hold handles to them, which would keep them alive.
    for (auto& request : pending_) request->callbacks.clear();
}

AssetStore& AssetStore::Current() {
    return Runtime::Current().Static<AssetStore>();
}

std::vector<std::filesystem::path> AssetStore::DefaultRoots() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the working directory stands in for the program's folder. A
    // program at /opt/game/run gets /opt/game/assets and /opt/game/generated; neither is checked
    // for existence.
    const auto folder = error ? std::filesystem::current_path() : program.parent_path();
    return {folder / "assets", folder / "generated"};
}

void AssetStore::AddLoader(const std::type_info& type, std::string typeName,
                           std::vector<std::string> extensions, ErasedLoader load) {
    loaders_[type] = {std::move(typeName), std::move(extensions), std::move(load)};
}

void AssetStore::AddDefaultLoader(const std::type_info& type, std::string typeName,
                                  std::vector<std::string> extensions, ErasedLoader load) {
    DefaultLoaders().push_back({type, std::move(typeName), std::move(extensions), std::move(load)});
}

std::shared_ptr<detail::AssetRequest> AssetStore::Request(const std::type_info& type,
                                                          std::string_view address, bool now) {
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        throw InvalidOperationException(
            fmt::format("No asset loader is registered for {}.", TypeName(type)));
    }
    auto request = std::make_shared<detail::AssetRequest>();
    request->address = std::string(address);
    request->typeName = loader->second.typeName;
    request->type = &type;
    if (now) {
        // Obtain runs before Complete is entered, so a failure leaves as an exception and no
        // handle is made.
        request->Complete(Obtain(type, request->address), nullptr);
        return request;
    }
    Runtime& runtime = Runtime::Current();
    // Asked for in frame 10, the load is due in frame 11.
    request->dueFrame = runtime.GetTime().frameCount + kLoadFrames;
    pending_.push_back(request);
    // One step serves all pending loads. While it runs, stepping_ is still true, so a callback
    // that asks for another load only adds to pending_, and the check after CompleteDue keeps the
    // step going for it.
    if (!stepping_) {
        stepping_ = true;
        runtime.Scheduler().AddStep(Phase::EarlyUpdate, [this] {
            CompleteDue();
            stepping_ = !pending_.empty();
            return stepping_;
        });
    }
    return request;
}

void AssetStore::CompleteDue() {
    const std::int64_t frame = Runtime::Current().GetTime().frameCount;
    // Taken out first: a completion callback may ask for more loads, which wait for their frame.
    std::vector<std::shared_ptr<detail::AssetRequest>> due;
    // Requests still waiting move to the front and due ones to the tail, both in the order they
    // were asked for. In frame 11, requests due at 11 are cut off and those due at 12 stay.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [frame](const auto& r) { return r->dueFrame > frame; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    for (auto& request : due) {
        // Nobody wants the asset any more, so the file is not read, but the request still becomes
        // done and its callbacks still run.
        if (request->released) {
            request->Complete(nullptr, nullptr);
            continue;
        }
        std::shared_ptr<detail::AssetEntry> entry;
        std::exception_ptr error;
        try {
            entry = Obtain(*request->type, request->address);
        } catch (...) {
            // The failure is kept for this handle alone, and the remaining due loads go on.
            error = std::current_exception();
        }
        request->Complete(std::move(entry), error);
    }
}

std::shared_ptr<detail::AssetEntry> AssetStore::Obtain(const std::type_info& type,
                                                       const std::string& address) {
    // The type is part of the key: one .json file loaded as a Template and as a TextAsset makes
    // two separate entries.
    Key key{std::type_index(type), address};
    if (auto found = entries_.find(key); found != entries_.end()) return found->second;
    const LoaderEntry& loader = loaders_.at(type);
    // An asset enters entries_ only after its loader returns, so one that is still being read gets
    // past the lookup above and is caught here, before the recursion could go on without end.
    if (std::find(reading_.begin(), reading_.end(), key) != reading_.end()) {
        throw LoadException(
            fmt::format("The includes form a cycle: {}.", Chain(reading_, address)));
    }

    AssetFile file;
    file.address = address;
    bool found = false;
    // Roots are the outer loop, so an earlier root beats an earlier extension: for a TextAsset,
    // a.json in the first root wins over a.txt in the second.
    for (const auto& root : roots_) {
        for (const auto& extension : loader.extensions) {
            std::error_code error;
            const auto path = root / (address + extension);
            if (std::filesystem::is_regular_file(path, error)) {
                file.name = address + extension;
                file.path = path;
                found = true;
                break;
            }
        }
        if (found) break;
    }
    // An empty address could match a file named just ".json", so it is refused even when something
    // was found.
    if (!found || address.empty()) {
        throw LoadException(fmt::format("No {} at address '{}' (looked for {} in {} content {}).",
                                        loader.typeName, address,
                                        fmt::join(loader.extensions, ", "), roots_.size(),
                                        roots_.size() == 1 ? "root" : "roots"));
    }

    // Pushed before the loader runs and popped on the way out, so that nested loads see this one
    // as their outer load.
    reading_.push_back(key);
    auto entry = std::make_shared<detail::AssetEntry>();
    try {
        entry->asset = loader.load(file);
    } catch (const LoadException&) {
        reading_.pop_back();
        throw;
    } catch (const std::exception& error) {
        reading_.pop_back();
        throw LoadException(fmt::format("{}: {}", file.name, MessageOf(error)),
                            std::current_exception());
    }
    reading_.pop_back();
    // Reached only on success. A failed load leaves no entry, so the next request tries the disk
    // again.
    entries_.emplace(std::move(key), entry);
    return entry;
}

const detail::AssetEntry* AssetStore::FindEntry(const std::type_info& type,
                                                std::string_view address) const {
    auto found = entries_.find(Key{std::type_index(type), std::string(address)});
    return found == entries_.end() ? nullptr : found->second.get();
}

std::size_t AssetStore::UnloadUnusedAssets() {
    // This is a single pass in key order. If freeing one asset drops the last claim on another,
    // that other goes now only when its key comes later; otherwise it waits for the next sweep.
    return std::erase_if(entries_, [](const auto& entry) { return entry.second->claims <= 0; });
}

void AssetStore::InstallSceneSource(SceneManager& scenes) {
    sceneSourceOwner_ = &scenes;
    scenes.SetSceneSource(
        [this](std::string_view name, Scene&) {
            // The handle is local, so its claim ends when the scene is filled. Scene "Menu" reads
            // the address "Scenes/Menu".
            auto scene = LoadNow<Template>(fmt::format("Scenes/{}", name));
            scene.Result().InstantiateAll(nullptr);
        },
        // Read ahead, the template (and what it includes) stays in the store while held.
        [this](std::string_view name) -> std::shared_ptr<void> {
            // The caller gets an owner without a type; its claim ends when the last copy of that
            // pointer goes.
            return std::make_shared<AssetHandle<Template>>(
                LoadNow<Template>(fmt::format("Scenes/{}", name)));
        });
}

}  // namespace Engine
