#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace Engine {

// The file operations that Preferences saves and loads through. The real ones are plain POSIX
// calls; a test puts its own in between to fail or interrupt any step.
class PreferenceFiles {
public:
    virtual ~PreferenceFiles() = default;

    // The whole file; no_such_file_or_directory when there is none.
    virtual std::error_code Read(const std::filesystem::path& path, std::string& content) = 0;
    // Creates or truncates the file for writing; `handle` is valid until Close().
    virtual std::error_code Open(const std::filesystem::path& path, int& handle) = 0;
    // Writes all of `data`, or fails.
    virtual std::error_code Write(int handle, std::string_view data) = 0;
    // Flushes the file's content to the disk.
    virtual std::error_code Sync(int handle) = 0;
    virtual std::error_code Close(int handle) = 0;
    // Replaces `to` by `from` in one step.
    virtual std::error_code Rename(const std::filesystem::path& from,
                                   const std::filesystem::path& to) = 0;
    // Flushes a folder's entries, so that a rename inside it survives a power cut.
    virtual std::error_code SyncFolder(const std::filesystem::path& folder) = 0;
    virtual std::error_code Remove(const std::filesystem::path& path) = 0;
    virtual bool Exists(const std::filesystem::path& path) = 0;
    // Makes the folder and those above it; nothing when it exists.
    virtual std::error_code CreateFolder(const std::filesystem::path& folder) = 0;

    static std::unique_ptr<PreferenceFiles> System();
};

// The engine's key/value store: ints, floats and strings under keys of any text (NUL included).
// A key holds one value: setting it as one type drops it from the others, and reading it as
// another type gives the default. It lives in `prefs.json` in its folder:
//   {"ints":{"k":1},"floats":{"k":0.5,"n":"NaN"},"strings":{"k":"v"}}
// with non-finite floats as "NaN", "Infinity" and "-Infinity". Keys and strings must be valid
// UTF-8; anything else is an ArgumentException.
//
// Changes stay in memory until Save(), or the owner's Tick() saves them within a second. A save
// writes prefs.json.tmp beside the file, syncs it, renames it over prefs.json and syncs the folder,
// so the file on disk is always the whole old store or the whole new one. A failed save leaves the
// old file as it was and keeps every change in memory for the next try; the first failure of a
// run of them logs a warning, and the save that ends the run says so. With SaveInBackground(), the
// saves Tick makes write on a thread of their own (their outcome is taken at a later Tick or
// Save), so that a frame never waits for the disk: a sync takes a tenth of a second and more on a
// busy one.
class Preferences {
public:
    // Loads `folder`/prefs.json. A file that cannot be read as a store is renamed to
    // prefs.json.damaged (or .damaged-2 and on) with a warning, and the store starts empty. The
    // folder is created on the first save when it is missing.
    explicit Preferences(std::filesystem::path folder,
                         std::unique_ptr<PreferenceFiles> files = PreferenceFiles::System());
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store now if anything changed since the last good save; false when it failed.
    bool Save();
    // Called once a frame with the clock's seconds: saves once changes have waited half a second
    // (retrying a failed save as often), so frames of up to half a second save within one.
    void Tick(double now);
    // From now on Tick's saves write on a thread of their own, one at a time; Save() waits for one
    // under way, then writes what is left before it returns. For the store of a running game.
    void SaveInBackground();
    // Changes not yet on disk (a background save under way has not written them yet).
    bool IsDirty() const { return dirty_; }
    bool LastSaveFailed() const { return lastSaveFailed_; }

    const std::filesystem::path& FilePath() const { return path_; }

private:
    void Load();
    void SetAside(std::string_view reason);
    void Changed();
    // The JSON text of the values, written into `serialised_`, whose room later saves reuse.
    const std::string& Serialise();
    // The step that failed ("open", "write"...) and why; an empty step on success.
    using Outcome = std::pair<const char*, std::error_code>;
    Outcome WriteFile(const std::string& content);
    // Takes in what a save's write came to: the store is clean when it wrote the latest changes.
    bool Settle(const Outcome& outcome, std::uint64_t written);
    // Starts a background save of the store as it is now; false while one is under way.
    bool StartBackgroundSave();
    // The outcome of a background save that has finished (or, with `wait`, of one under way)
    // taken in; nothing when none was under way.
    void TakeBackgroundSave(bool wait);
    struct Writer;

    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::filesystem::path temporaryPath_;
    std::unique_ptr<PreferenceFiles> files_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> strings_;
    std::string serialised_;
    bool dirty_ = false;
    std::uint64_t changes_ = 0;  // counted, so that a save knows whether it wrote the last one
    std::unique_ptr<Writer> writer_;
    bool lastSaveFailed_ = false;
    bool waiting_ = false;  // a Tick has seen the change and started the wait
    double waitStart_ = 0;
};

}  // namespace Engine
