// The preference store's file: whatever prefs.json holds, the store either loads it or sets it
// aside as prefs.json.damaged and starts empty; it never throws, and what it loaded it saves as a
// file that it reads back unchanged, each key in one section only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "fuzz/support/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;

// The files in memory: the same reader, without the disk's cost on every input.
class MemoryFiles final : public Engine::PreferenceFiles {
public:
    explicit MemoryFiles(std::map<fs::path, std::string>& files) : files_(files) {}

    std::error_code Read(const fs::path& path, std::string& content) override {
        auto it = files_.find(path);
        if (it == files_.end()) return std::make_error_code(std::errc::no_such_file_or_directory);
        content = it->second;
        return {};
    }
    std::error_code Open(const fs::path& path, int& handle) override {
        open_[++next_] = path;
        files_[path].clear();
        handle = next_;
        return {};
    }
    std::error_code Write(int handle, std::string_view data) override {
        files_[open_.at(handle)].append(data);
        return {};
    }
    std::error_code Sync(int) override { return {}; }
    std::error_code Close(int handle) override {
        open_.erase(handle);
        return {};
    }
    std::error_code Rename(const fs::path& from, const fs::path& to) override {
        auto it = files_.find(from);
        if (it == files_.end()) return std::make_error_code(std::errc::no_such_file_or_directory);
        files_[to] = std::move(it->second);
        files_.erase(from);
        return {};
    }
    std::error_code SyncFolder(const fs::path&) override { return {}; }
    std::error_code Remove(const fs::path& path) override {
        return files_.erase(path) ? std::error_code()
                                  : std::make_error_code(std::errc::no_such_file_or_directory);
    }
    bool Exists(const fs::path& path) override { return files_.contains(path); }
    std::error_code CreateFolder(const fs::path&) override { return {}; }

private:
    std::map<fs::path, std::string>& files_;
    std::map<int, fs::path> open_;
    int next_ = 0;
};

const fs::path kFolder = "/prefs";
const fs::path kFile = kFolder / "prefs.json";
const fs::path kDamaged = kFolder / "prefs.json.damaged";

std::unique_ptr<Engine::Preferences> Open(std::map<fs::path, std::string>& files) {
    std::unique_ptr<Engine::Preferences> store;
    Fuzz::Documented<Engine::Exception>("Loading preferences", [&] {
        store =
            std::make_unique<Engine::Preferences>(kFolder, std::make_unique<MemoryFiles>(files));
    });
    FUZZ_CHECK(store, "loading a damaged file must not throw");
    return store;
}

// Saves the whole store, changed or not, and returns the file.
std::string SaveAll(Engine::Preferences& store, std::map<fs::path, std::string>& files) {
    const std::string probe = "\x01probe";
    const bool had = store.HasKey(probe);
    FUZZ_CHECK(!had, "the probe key cannot be in a loaded file");
    store.SetInt(probe, 1);
    store.DeleteKey(probe);
    FUZZ_CHECK(store.Save(), "saving to memory cannot fail");
    return files.at(kFile);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoToStandardError(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(Fuzz::Text(data, size));
    std::map<fs::path, std::string> files{{kFile, input}};
    auto store = Open(files);

    const bool kept = files.contains(kFile);
    if (!kept) {
        FUZZ_CHECK(files.contains(kDamaged) && files.at(kDamaged) == input,
                   "a file that is not kept is set aside whole");
    }
    const std::string saved = SaveAll(*store, files);

    // The saved file is a store of its own: one section each, each key in one only.
    const auto document = nlohmann::json::parse(saved, nullptr, false);
    FUZZ_CHECK(document.is_object(), "the saved file is a JSON object: {}", saved);
    std::set<std::string> keys;
    std::size_t entries = 0;
    for (const char* section : {"ints", "floats", "strings"}) {
        FUZZ_CHECK(document.contains(section) && document.at(section).is_object(),
                   "section {} is saved", section);
        for (const auto& [key, value] : document.at(section).items()) {
            keys.insert(key);
            ++entries;
        }
    }
    FUZZ_CHECK(keys.size() == entries, "a key holds one value, but {} saves more: {}", input,
               saved);
    if (!kept) FUZZ_CHECK(entries == 0, "a store that set its file aside starts empty");

    // Read back, it is kept and saves the same bytes.
    std::map<fs::path, std::string> again{{kFile, saved}};
    auto reloaded = Open(again);
    FUZZ_CHECK(again.contains(kFile), "the store's own file is set aside: {}", saved);
    const std::string resaved = SaveAll(*reloaded, again);
    FUZZ_CHECK(resaved == saved, "a saved store reads back changed:\n{}\n{}", saved, resaved);
    return 0;
}
