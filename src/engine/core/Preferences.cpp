/*
 * Keeps ints, floats and strings in three sorted maps and carries them to and from one JSON file.
 * The constructor loads the file, and a setter that alters something marks the store dirty and
 * raises a change count. Save and Tick turn the maps into text, pass it to the same write routine
 * and bring the outcome back to one place that decides whether the store is clean. With background
 * saving on, Tick swaps the text into a buffer shared with a writer thread, guarded by a mutex and
 * flags. The maps themselves are touched only by the calling thread.
 */
#include "engine/core/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <iterator>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Exception.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr std::size_t kSerialisedRoom = 4096;

using nlohmann::json;
namespace fs = std::filesystem;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

class SystemFiles final : public PreferenceFiles {
public:
    std::error_code Read(const fs::path& path, std::string& content) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return LastError();
        content.clear();
        char buffer[16384];
        for (;;) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) {
                // Taken before close(), which may overwrite errno.
                const auto error = LastError();
                ::close(fd);
                return error;
            }
            if (count == 0) break;
            content.append(buffer, static_cast<std::size_t>(count));
        }
        ::close(fd);
        return {};
    }
    std::error_code Open(const fs::path& path, int& handle) override {
        // Mode 0600 lets only the owner read or write the file; it applies when the file is
        // created, not when an existing one is truncated.
        handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        return handle < 0 ? LastError() : std::error_code();
    }
    std::error_code Write(int handle, std::string_view data) override {
        while (!data.empty()) {
            const ssize_t count = ::write(handle, data.data(), data.size());
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) return LastError();
            // write() may take only part of the data, so the loop goes on with the rest.
            data.remove_prefix(static_cast<std::size_t>(count));
        }
        return {};
    }
    std::error_code Sync(int handle) override {
        return ::fsync(handle) != 0 ? LastError() : std::error_code();
    }
    std::error_code Close(int handle) override {
        return ::close(handle) != 0 ? LastError() : std::error_code();
    }
    std::error_code Rename(const fs::path& from, const fs::path& to) override {
        return ::rename(from.c_str(), to.c_str()) != 0 ? LastError() : std::error_code();
    }
    std::error_code SyncFolder(const fs::path& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return LastError();
        const std::error_code error = ::fsync(fd) != 0 ? LastError() : std::error_code();
        ::close(fd);
        return error;
    }
    std::error_code Remove(const fs::path& path) override {
        return ::unlink(path.c_str()) != 0 ? LastError() : std::error_code();
    }
    bool Exists(const fs::path& path) override {
        struct stat info;
        // lstat does not follow links, so a link whose target is gone still counts as a taken
        // name.
        return ::lstat(path.c_str(), &info) == 0;
    }
    std::error_code CreateFolder(const fs::path& folder) override {
        std::error_code error;
        // The overload with an error code does not report a folder that already exists as an
        // error.
        fs::create_directories(folder, error);
        return error;
    }
};

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values past
// U+10FFFF. NUL is a character like any other.
bool IsUtf8(std::string_view text) {
    // Decodes each sequence and checks the result. For E2 82 AC the lead gives 2, the next byte 2
    // * 64 + 2 = 130, and the last 130 * 64 + 44 = 8364, which is U+20AC and passes.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            // Leads C0 and C1 are left out because they could only start overlong forms of ASCII,
            // so a two-byte sequence needs no range check further down.
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read past it.
        if (i + static_cast<std::size_t>(length) > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, ED A0 80 to the
        // surrogate D800, and F4 90 80 80 to 110000, just past the last code point.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

void RequireText(std::string_view text, const char* what) {
    if (!IsUtf8(text)) {
        throw ArgumentException(fmt::format("A preference {} must be valid UTF-8.", what));
    }
}

// A key or a text as the JSON library writes it (the store holds only valid UTF-8).
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) AppendJsonEscaped(out, static_cast<unsigned char>(c));
    out += '"';
}

// A number as the JSON library writes a double (the shortest text that reads back the same),
// or the name of a value JSON has no number for.
void AppendJsonFloat(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "\"NaN\"";
    } else if (std::isinf(value)) {
        out += value < 0 ? "\"-Infinity\"" : "\"Infinity\"";
    } else {
        // Only finite values reach the library's to_chars, which requires them. Widening to double
        // is exact, so 0.1f comes out as 0.10000000149011612 and narrows back to the same float on
        // loading.
        std::array<char, 64> digits;
        const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(),
                                                     static_cast<double>(value));
        out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
    }
}

// The reading side of AppendJsonFloat. Whole numbers such as 1 are accepted too, the three names
// must match in exact case, and `out` stays untouched when the result is false.
bool FloatFromJson(const json& value, float& out) {
    if (value.is_number()) {
        out = value.get<float>();
        return true;
    }
    if (!value.is_string()) return false;
    const auto& text = value.get_ref<const std::string&>();
    if (text == "NaN") {
        out = std::numeric_limits<float>::quiet_NaN();
    } else if (text == "Infinity" || text == "-Infinity") {
        out = text[0] == '-' ? -std::numeric_limits<float>::infinity()
                             : std::numeric_limits<float>::infinity();
    } else {
        return false;
    }
    return true;
}

// How many entries went: 0 or 1.
template <class Map>
int Erase(Map& map, std::string_view key) {
    // The maps compare with std::less<>, so the lookup takes the view as it is and builds no
    // std::string.
    auto it = map.find(key);
    if (it == map.end()) return 0;
    map.erase(it);
    return 1;
}

// Stores `value` under `key` in `map`; true when that changed anything.
template <class Map, class T>
bool Put(Map& map, std::string_view key, T&& value) {
    auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), std::forward<T>(value));
        return true;
    }
    // Bits also tell 0.0 from -0.0, which compare equal with ==, so a change of sign alone is
    // still stored.
    if constexpr (std::is_same_v<std::decay_t<T>, float>) {
        // Compared by bits, so that a NaN stored over a NaN changes nothing.
        if (std::bit_cast<std::uint32_t>(it->second) == std::bit_cast<std::uint32_t>(value))
            return false;
    } else {
        if (it->second == value) return false;
    }
    it->second = std::forward<T>(value);
    return true;
}

}  // namespace

std::unique_ptr<PreferenceFiles> PreferenceFiles::System() {
    return std::make_unique<SystemFiles>();
}

Preferences::Preferences(fs::path folder, std::unique_ptr<PreferenceFiles> files)
    : folder_(std::move(folder)),
      path_(folder_ / "prefs.json"),
      temporaryPath_(folder_ / "prefs.json.tmp"),
      files_(std::move(files)) {
    // Must come before Load(), which reads through files_.
    if (!files_) throw ArgumentNullException("Preferences needs its file operations.");
    Load();
    // The saves' buffer, made with the store: the first save of a run may come at a race's goal.
    serialised_.reserve(kSerialisedRoom);
}

// The thread that writes Tick's saves, and what passes between it and the main loop. The main
// loop hands over a save by swapping its buffer with `content` and touches neither again until it
// has taken the outcome back.
struct Preferences::Writer {
    // Guards the fields below, except that `content` belongs to the thread while handedOver is set
    // and written is not. With both set, an outcome waits to be taken; with handedOver clear, the
    // main loop may hand over the next save.
    std::mutex mutex;
    std::condition_variable wake;      // for the thread: a save to write, or the end
    std::condition_variable finished;  // for the main loop: a save written or failed
    std::string content;
    std::uint64_t changes = 0;  // the count of changes `content` holds
    bool handedOver = false;    // and not yet taken back
    bool written = false;       // the outcome is in
    bool quit = false;
    Outcome outcome;
    std::thread thread;
};

Preferences::~Preferences() {
    if (!writer_) return;
    {
        // Setting the flag under the mutex keeps it from falling between the thread's test of its
        // condition and its going to sleep, where the wake-up would be lost.
        std::lock_guard lock(writer_->mutex);
        writer_->quit = true;
    }
    writer_->wake.notify_one();
    // A save already handed over is still written before the thread ends. The join has to come
    // before the members go, because the thread uses the paths and files_ through `this`.
    writer_->thread.join();
}

void Preferences::SaveInBackground() {
    if (writer_) return;
    writer_ = std::make_unique<Writer>();
    writer_->content.reserve(kSerialisedRoom);
    // Started last, when the Writer is complete; the reference holds because the Writer stays at
    // one heap address. Through `this` the thread only calls WriteFile, which reads the paths and
    // files_ and none of the maps.
    writer_->thread = std::thread([this, &w = *writer_] {
        std::unique_lock lock(w.mutex);
        for (;;) {
            // A pending save counts even when quit is set, so the end is reached only after it has
            // been written.
            w.wake.wait(lock, [&] { return w.quit || (w.handedOver && !w.written); });
            if (!w.handedOver || w.written) return;  // the end, with nothing left to write
            // The write runs unlocked; otherwise a Tick that looks for the outcome would block for
            // as long as the disk takes.
            lock.unlock();
            Outcome outcome;
            try {
                outcome = WriteFile(w.content);
            } catch (...) {
                // An exception leaving the thread's function would end the program, so it becomes
                // a failed write, and the store stays dirty for another try.
                outcome = {"write", std::make_error_code(std::errc::io_error)};
            }
            lock.lock();
            w.outcome = outcome;
            w.written = true;
            w.finished.notify_one();
        }
    });
}

void Preferences::Load() {
    std::string content;
    const std::error_code error = files_->Read(path_, content);
    // No file is the ordinary state before the first save, so it gives an empty store without a
    // warning.
    if (error == std::errc::no_such_file_or_directory) return;
    if (error) {
        Log::Warning("Preferences {} could not be read ({}); starting empty.", path_.string(),
                     error.message());
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value. The parser also refuses
    // invalid UTF-8, so loaded keys and strings meet the rule the setters enforce.
    const json document = json::parse(content, nullptr, false);
    if (document.is_discarded()) return SetAside("it is not JSON");
    if (!document.is_object()) return SetAside("it is not a JSON object");

    auto section = [&](const char* name) -> const json* {
        auto it = document.find(name);
        return it == document.end() ? nullptr : &*it;
    };
    // A missing section counts as empty, while one of the wrong type condemns the whole file
    // before any value is taken from it.
    for (const char* name : {"ints", "floats", "strings"}) {
        if (const json* part = section(name); part && !part->is_object()) {
            return SetAside(fmt::format("\"{}\" is not an object", name));
        }
    }
    if (const json* ints = section("ints")) {
        for (const auto& [key, value] : ints->items()) {
            // A number written with a fraction or exponent, even 1.0, is held as a float by the
            // JSON library and fails this type test.
            const bool fits = (value.is_number_integer() || value.is_number_unsigned()) &&
                              value >= std::numeric_limits<int>::min() &&
                              value <= std::numeric_limits<int>::max();
            if (!fits) return SetAside(fmt::format("ints.\"{}\" is not a 32-bit integer", key));
            ints_.emplace(key, value.get<int>());
        }
    }
    if (const json* floats = section("floats")) {
        for (const auto& [key, value] : floats->items()) {
            float number = 0;
            if (!FloatFromJson(value, number)) {
                return SetAside(fmt::format("floats.\"{}\" is not a number", key));
            }
            // Keeps the rule of one type for each key. The sections load in the order ints,
            // floats, strings, so each is checked against those before it.
            if (ints_.contains(key)) return SetAside(fmt::format("\"{}\" has two values", key));
            floats_.emplace(key, number);
        }
    }
    if (const json* strings = section("strings")) {
        for (const auto& [key, value] : strings->items()) {
            if (!value.is_string()) {
                return SetAside(fmt::format("strings.\"{}\" is not a string", key));
            }
            if (ints_.contains(key) || floats_.contains(key)) {
                return SetAside(fmt::format("\"{}\" has two values", key));
            }
            strings_.emplace(key, value.get<std::string>());
        }
    }
}

// Load may stop halfway through a section, so the values already taken in are dropped first. The
// store is not marked dirty: no new file is written until something changes.
void Preferences::SetAside(std::string_view reason) {
    ints_.clear();
    floats_.clear();
    strings_.clear();
    fs::path aside = folder_ / "prefs.json.damaged";
    // rename() would replace an earlier damaged file, so the first free name is used:
    // prefs.json.damaged, then prefs.json.damaged-2, then -3.
    for (int n = 2; files_->Exists(aside); ++n) {
        aside = folder_ / fmt::format("prefs.json.damaged-{}", n);
    }
    const std::error_code error = files_->Rename(path_, aside);
    if (error) {
        Log::Warning(
            "Preferences {} are damaged ({}) and could not be set aside ({}); starting "
            "empty.",
            path_.string(), reason, error.message());
    } else {
        Log::Warning("Preferences {} are damaged ({}); kept as {}, starting empty.", path_.string(),
                     reason, aside.filename().string());
    }
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? defaultValue : it->second;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? defaultValue : it->second;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = strings_.find(key);
    // Returns a copy, so the result stays valid when the key is later set or deleted.
    return std::string(it == strings_.end() ? defaultValue : std::string_view(it->second));
}

void Preferences::SetInt(std::string_view key, int value) {
    // Checked before anything is erased, so a throw leaves the store as it was.
    RequireText(key, "key");
    // Drops the key from the other types before storing it. Setting "a" to 1 when it held 0.5
    // erases one entry, adds one and counts as one change; setting it to 1 again changes nothing
    // and causes no save.
    const int erased = Erase(floats_, key) + Erase(strings_, key);
    if (Put(ints_, key, value) || erased > 0) Changed();
}

void Preferences::SetFloat(std::string_view key, float value) {
    RequireText(key, "key");
    const int erased = Erase(ints_, key) + Erase(strings_, key);
    if (Put(floats_, key, value) || erased > 0) Changed();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    RequireText(key, "key");
    RequireText(value, "string");
    const int erased = Erase(ints_, key) + Erase(floats_, key);
    if (Put(strings_, key, std::string(value)) || erased > 0) Changed();
}

bool Preferences::HasKey(std::string_view key) const {
    return ints_.contains(key) || floats_.contains(key) || strings_.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    // The key needs no UTF-8 check here: an invalid one cannot be in the store, so nothing is
    // found and nothing changes.
    if (Erase(ints_, key) + Erase(floats_, key) + Erase(strings_, key) > 0) Changed();
}

void Preferences::DeleteAll() {
    // Emptying an empty store is no change, so it causes no write.
    if (ints_.empty() && floats_.empty() && strings_.empty()) return;
    ints_.clear();
    floats_.clear();
    strings_.clear();
    Changed();
}

void Preferences::Changed() {
    dirty_ = true;
    // The flag alone could not tell a change made while a background save writes from those the
    // save holds; Settle compares this count for that.
    ++changes_;
}

// As the JSON library writes the document {"floats": ..., "ints": ..., "strings": ...}, compact
// and in key order, but by hand into a kept buffer: a save comes at a race's goal, and building
// the document made every key and value anew.
const std::string& Preferences::Serialise() {
    std::string& out = serialised_;
    out.clear();
    // Room for a store that grows by a key or two (a record set at the goal) without growing it.
    if (out.capacity() < kSerialisedRoom) out.reserve(kSerialisedRoom);
    out += "{\"floats\":{";
    bool first = true;
    for (const auto& [key, value] : floats_) {
        // exchange returns the old value, so the first entry gets no comma and each later one is
        // preceded by one.
        if (!std::exchange(first, false)) out += ',';
        AppendJsonString(out, key);
        out += ':';
        AppendJsonFloat(out, value);
    }
    out += "},\"ints\":{";
    first = true;
    for (const auto& [key, value] : ints_) {
        if (!std::exchange(first, false)) out += ',';
        AppendJsonString(out, key);
        out += ':';
        fmt::format_to(std::back_inserter(out), "{}", value);
    }
    out += "},\"strings\":{";
    first = true;
    for (const auto& [key, value] : strings_) {
        if (!std::exchange(first, false)) out += ',';
        AppendJsonString(out, key);
        out += ':';
        AppendJsonString(out, value);
    }
    out += "}}";
    return out;
}

// Runs on the calling thread or on the writer's, so it must touch only the paths and files_, which
// stay fixed after construction. Save waits for the writer before coming here, so two writes never
// share the temporary file.
Preferences::Outcome Preferences::WriteFile(const std::string& content) {
    if (auto error = files_->CreateFolder(folder_)) return {"create the folder", error};
    int handle = -1;
    if (auto error = files_->Open(temporaryPath_, handle)) return {"open", error};
    // Cleans up after a failed step and passes on that step's own error; failures of the clean-up
    // are ignored. `open` is false once Close has been tried, as the handle must not be closed
    // twice.
    auto abandon = [&](const char* step, std::error_code error, bool open) {
        if (open) files_->Close(handle);
        files_->Remove(temporaryPath_);
        return std::pair{step, error};
    };
    if (auto error = files_->Write(handle, content)) return abandon("write", error, true);
    // The content has to reach the disk before the rename, or a power cut could leave the new name
    // on a file with missing data.
    if (auto error = files_->Sync(handle)) return abandon("sync", error, true);
    if (auto error = files_->Close(handle)) return abandon("close", error, false);
    if (auto error = files_->Rename(temporaryPath_, path_)) return abandon("rename", error, false);
    // The new file is already in place, so there is no temporary file to remove. The save still
    // counts as failed, which keeps the store dirty and has it written again.
    if (auto error = files_->SyncFolder(folder_)) return {"sync the folder", error};
    return {nullptr, {}};
}

bool Preferences::Save() {
    // Comes before the dirty test, because the save waited for may have written the latest changes
    // and left nothing to do.
    TakeBackgroundSave(true);
    if (!dirty_) return true;
    return Settle(WriteFile(Serialise()), changes_);
}

bool Preferences::Settle(const Outcome& outcome, std::uint64_t written) {
    const auto [step, error] = outcome;
    if (step) {
        // Said once: Tick retries twice a second, and a full disk stays full for a while.
        if (!lastSaveFailed_) {
            Log::Warning(
                "Preferences could not be saved to {}: {} failed ({}); changes are kept "
                "in memory and saved once it works again.",
                path_.string(), step, error.message());
        }
        lastSaveFailed_ = true;
        return false;
    }
    if (lastSaveFailed_) Log::Info("Preferences are saved to {} again.", path_.string());
    lastSaveFailed_ = false;
    // If 5 changes were handed over and a sixth came during the write, 5 != 6 and the store stays
    // dirty. The wait is cleared too, since Ticks during the write still saw a dirty store and may
    // have begun one.
    if (written == changes_) {
        dirty_ = false;
        waiting_ = false;
    }
    return true;
}

// Needs writer_ to exist, which Tick checks. An outcome not yet taken also counts as under way, so
// a finished save's result is never overwritten.
bool Preferences::StartBackgroundSave() {
    Writer& w = *writer_;
    {
        std::lock_guard lock(w.mutex);
        if (w.handedOver) return false;
        // Both buffers keep their room: a save at a race's goal allocates nothing.
        Serialise();
        std::swap(w.content, serialised_);
        // Records which changes the text holds, for Settle to compare when the outcome is taken.
        w.changes = changes_;
        w.handedOver = true;
        w.written = false;
    }
    w.wake.notify_one();
    return true;
}

void Preferences::TakeBackgroundSave(bool wait) {
    if (!writer_) return;
    Writer& w = *writer_;
    Outcome outcome;
    std::uint64_t written = 0;
    {
        std::unique_lock lock(w.mutex);
        if (!w.handedOver) return;
        if (!w.written) {
            if (!wait) return;
            w.finished.wait(lock, [&] { return w.written; });
        }
        // Copied out under the lock, after which clearing handedOver frees the buffer for the next
        // save. Settle runs after unlocking, as it uses only the store's own fields and may log.
        outcome = w.outcome;
        written = w.changes;
        w.handedOver = false;
    }
    Settle(outcome, written);
}

void Preferences::Tick(double now) {
    // Taken first, since it may clear dirty_ and make a further save needless, and since
    // StartBackgroundSave refuses until the last outcome is in.
    TakeBackgroundSave(false);
    if (!dirty_) {
        waiting_ = false;
        return;
    }
    if (!waiting_) {
        waiting_ = true;
        waitStart_ = now;
        return;
    }
    // A change first seen at 10.0 is saved by the first Tick at 10.5 or later. Further changes do
    // not restart the wait, so steady changes cannot put a save off forever.
    if (now - waitStart_ < 0.5) return;
    if (!writer_) {
        Save();
        // Cleared after a failure as well, so the next Tick starts a new half second instead of
        // retrying on each frame.
        waiting_ = false;
    } else if (StartBackgroundSave()) {
        waiting_ = false;  // changes made while it writes wait their half second anew
    }
}

}  // namespace Engine
