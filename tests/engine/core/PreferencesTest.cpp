/*
 * Tests Preferences on real files in a temporary folder, mostly by writing through one store and
 * reading through another opened on the same folder. Disk trouble is staged by two implementations
 * of PreferenceFiles that forward to the system's one: FaultyFiles fails or throws at a chosen
 * step, SlowFiles holds a sync until it is released. The store owns such an object, and a test
 * keeps a raw pointer to steer it while the store lives. Warnings reach the fixture through a log
 * listener, so that tests can count them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "support/AllocationCounter.h"
#include "support/engine/TemporaryFolder.h"

using namespace Engine;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// The system's file operations, with one step made to fail or to stop dead as if the process had
// been killed there. Every step is journalled.
class FaultyFiles final : public PreferenceFiles {
public:
    // Fail makes the chosen step return an error code, which the store is expected to handle. Kill
    // throws out of the step instead, so the code after it in the save does not go on.
    enum class Mode { None, Fail, Kill };
    // Derives from no standard exception, so a handler for std::exception cannot swallow the
    // pretended kill.
    struct Killed {};

    // The journal belongs to the caller and must outlive this object, so tests declare it before
    // the store. With null no steps are recorded.
    FaultyFiles(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    // A save cut short by Kill may never get to Close. Handles still listed in open_ are closed
    // here directly, without going through Step, which could throw again.
    ~FaultyFiles() override {
        for (int handle : open_) real_->Close(handle);
    }

    // The fault stays in place for every later save until it is changed. FailAt("", Mode::None)
    // lifts it.
    void FailAt(std::string step, Mode mode) {
        step_ = std::move(step);
        mode_ = mode;
    }

    std::error_code Read(const fs::path& path, std::string& content) override {
        return real_->Read(path, content);
    }
    std::error_code Open(const fs::path& path, int& handle) override {
        // The fault comes before the real call, so a failed open creates no file and leaves no
        // handle to track.
        if (auto error = Step("open")) return error;
        auto result = real_->Open(path, handle);
        if (!result) open_.insert(handle);
        return result;
    }
    std::error_code Write(int handle, std::string_view data) override {
        // Hit is asked ahead of Step because Step may throw, and by then the partial data must be
        // in the file. Of 10 bytes 5 are written, then the step fails or dies, which leaves a
        // truncated file behind.
        if (Hit("write")) {
            // Half the data reaches the file before the failure.
            real_->Write(handle, data.substr(0, data.size() / 2));
        }
        if (auto error = Step("write")) return error;
        return real_->Write(handle, data);
    }
    std::error_code Sync(int handle) override {
        if (auto error = Step("sync")) return error;
        return real_->Sync(handle);
    }
    std::error_code Close(int handle) override {
        open_.erase(handle);
        // With Fail the real handle is closed all the same, and only the reported result is an
        // error.
        if (auto error = Step("close")) {
            real_->Close(handle);
            return error;
        }
        return real_->Close(handle);
    }
    std::error_code Rename(const fs::path& from, const fs::path& to) override {
        // Checked before the real rename, so a fault here leaves the target file as it was.
        if (auto error = Step("rename")) return error;
        return real_->Rename(from, to);
    }
    std::error_code SyncFolder(const fs::path& folder) override {
        if (auto error = Step("sync-folder")) return error;
        return real_->SyncFolder(folder);
    }
    // Like Read, Exists and CreateFolder, this takes no fault and makes no entry, so the journal
    // holds nothing but the six steps of writing a file.
    std::error_code Remove(const fs::path& path) override { return real_->Remove(path); }
    bool Exists(const fs::path& path) override { return real_->Exists(path); }
    std::error_code CreateFolder(const fs::path& folder) override {
        return real_->CreateFolder(folder);
    }

private:
    bool Hit(const std::string& step) const { return mode_ != Mode::None && step == step_; }
    std::error_code Step(const std::string& step) {
        // Recorded before the fault is looked at, so a step that fails still counts as an attempt.
        // The retry test counts failed opens this way.
        if (journal_) journal_->push_back(step);
        if (!Hit(step)) return {};
        if (mode_ == Mode::Kill) throw Killed{};
        return std::make_error_code(std::errc::no_space_on_device);
    }

    std::unique_ptr<PreferenceFiles> real_ = PreferenceFiles::System();
    std::vector<std::string>* journal_;
    std::set<int> open_;
    std::string step_;
    Mode mode_ = Mode::None;
};

// The system's file operations, with the sync of a save's file held until Release(): a disk that
// takes its time. It notes which thread wrote.
class SlowFiles final : public PreferenceFiles {
public:
    std::error_code Read(const fs::path& path, std::string& content) override {
        return real_->Read(path, content);
    }
    std::error_code Open(const fs::path& path, int& handle) override {
        return real_->Open(path, handle);
    }
    std::error_code Write(int handle, std::string_view data) override {
        // Guards writer_, which the test reads from its own thread through Writer().
        std::lock_guard lock(mutex_);
        writer_ = std::this_thread::get_id();
        return real_->Write(handle, data);
    }
    std::error_code Sync(int handle) override {
        // Announces that the sync has begun, then sleeps until Release(). The wait gives up the
        // mutex while it sleeps; otherwise WaitUntilSyncing(), Writer() and Release() could not
        // get in. released_ is never set back, so later syncs pass without stopping.
        std::unique_lock lock(mutex_);
        syncing_ = true;
        // One condition variable serves both directions, the test waiting for the sync and the
        // sync waiting for the test, so each side waits with a predicate of its own.
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        syncing_ = false;
        return real_->Sync(handle);
    }
    std::error_code Close(int handle) override { return real_->Close(handle); }
    std::error_code Rename(const fs::path& from, const fs::path& to) override {
        return real_->Rename(from, to);
    }
    std::error_code SyncFolder(const fs::path& folder) override {
        return real_->SyncFolder(folder);
    }
    std::error_code Remove(const fs::path& path) override { return real_->Remove(path); }
    bool Exists(const fs::path& path) override { return real_->Exists(path); }
    std::error_code CreateFolder(const fs::path& folder) override {
        return real_->CreateFolder(folder);
    }

    // Returns at once if the sync is already held, since the predicate looks at the flag and not
    // at the notification. Call it before Release(): after that the flag soon goes back to false
    // and the wait might not end.
    void WaitUntilSyncing() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return syncing_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    std::thread::id Writer() {
        std::lock_guard lock(mutex_);
        return writer_;
    }

private:
    std::unique_ptr<PreferenceFiles> real_ = PreferenceFiles::System();
    std::mutex mutex_;
    std::condition_variable changed_;
    bool syncing_ = false, released_ = false;
    // Starts as the id that belongs to no thread, so it means something only after a write.
    std::thread::id writer_;
};

// Collects the warnings logged while a test runs. Echo to standard error is off for that time, so
// warnings provoked on purpose do not fill the test output.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        Log::SetEchoToStandardError(false);
        // The listener captures this, so the destructor has to remove it before the list it writes
        // to is gone. Other log types are ignored, which lets tests demand an exact number of
        // warnings.
        listener_ = Log::AddListener([this](LogType type, std::string_view text) {
            if (type == LogType::Warning) warnings.emplace_back(text);
        });
    }
    ~PreferencesTest() override {
        Log::RemoveListener(listener_);
        Log::SetEchoToStandardError(true);
    }

    // Takes ownership of files, so a caller's raw pointer is good only while the returned store
    // lives. Each call makes a separate store on the same folder; tests use a second one to see
    // what is on disk, whatever the first one holds in memory.
    std::unique_ptr<Preferences> Open(FaultyFiles* files = nullptr) {
        if (files)
            return std::make_unique<Preferences>(folder.Path(),
                                                 std::unique_ptr<FaultyFiles>(files));
        return std::make_unique<Preferences>(folder.Path());
    }

    Testing::TemporaryFolder folder;
    std::vector<std::string> warnings;

private:
    int listener_ = 0;
};

TEST_F(PreferencesTest, EveryValueAndKeyReadsBackExactlyAfterSave) {
    // The explicit length keeps the NUL inside the string; built from the literal alone, the key
    // would end after its first letter.
    const std::string nulKey("a\0b", 3);
    const std::string nulValue("x\0y\n\"z\"", 7);
    // The smallest subnormal float. It would come back as zero or as another value if it were
    // flushed or printed with too few digits.
    const float tiny = std::numeric_limits<float>::denorm_min();
    {
        // This store is gone at the end of the block, so the one opened later can get the values
        // only from the file.
        auto prefs = Open();
        prefs->SetInt("best", 1234);
        prefs->SetInt("min", std::numeric_limits<int>::min());
        prefs->SetInt(nulKey, -1);
        prefs->SetInt("", 7);
        prefs->SetFloat("volume", 0.1f);
        prefs->SetFloat("tiny", tiny);
        prefs->SetFloat("nan", std::nanf(""));
        prefs->SetFloat("inf", -std::numeric_limits<float>::infinity());
        prefs->SetString("name", nulValue);
        prefs->SetString("\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x9A\x97");
        EXPECT_TRUE(prefs->Save());
        EXPECT_FALSE(prefs->LastSaveFailed());
    }
    const std::string text = folder.Read("prefs.json");
    const auto document = nlohmann::json::parse(text);
    // Parsing the file and dumping it again must give the same bytes, which would show up any
    // extra white space or unsorted key.
    EXPECT_EQ(text, document.dump()) << "compact and in key order, as the JSON library writes";
    EXPECT_EQ(document.size(), 3u);
    // Four keys, the empty one and the one with a NUL among them; a key dropped or merged with
    // another would lower the count.
    EXPECT_EQ(document["ints"].size(), 4u);
    // JSON has no number for NaN, so it is stored as a string within the floats section.
    EXPECT_EQ(document["floats"]["nan"], "NaN");
    EXPECT_EQ(document["strings"].size(), 2u);

    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("best"), 1234);
    EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs->GetInt(nulKey), -1);
    EXPECT_FALSE(prefs->HasKey("a")) << "the key does not end at its NUL";
    EXPECT_EQ(prefs->GetInt(""), 7);
    EXPECT_EQ(prefs->GetFloat("volume"), 0.1f);
    EXPECT_EQ(prefs->GetFloat("tiny"), tiny);
    EXPECT_TRUE(std::isnan(prefs->GetFloat("nan")));
    EXPECT_EQ(prefs->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs->GetString("name"), nulValue);
    EXPECT_EQ(prefs->GetString("\xE6\x97\xA5\xE6\x9C\xAC"), "\xF0\x9F\x9A\x97");
    // Loading is not a change, so a store that has only been read has nothing to save.
    EXPECT_FALSE(prefs->IsDirty());
    EXPECT_TRUE(warnings.empty());
}

// The game saves at a race's goal, which may be the run's first save: saving values of keys the
// store holds allocates nothing, the first save included.
TEST_F(PreferencesTest, SavingNewValuesOfKnownKeysAllocatesNothing) {
    // Every round gives all three keys new values, so Save() cannot skip the write as unchanged.
    // Round 1 also replaces the 11 characters of "Sky Highway" from the file with the 14 of
    // "Seaside Course", so room for the loaded text alone would not do.
    const auto set = [](Preferences& prefs, int round) {
        prefs.SetInt("BestRecord_Stage_001", 1000 + round);
        prefs.SetFloat("SoundEffectVolume", 0.5f + 0.1f * static_cast<float>(round));
        prefs.SetString("LastPlayedStageName", round % 2 ? "Seaside Course" : "Sky Highway");
    };
    {
        auto earlier = Open();
        set(*earlier, 0);
        ASSERT_TRUE(earlier->Save());
    }
    // Opened anew so that the keys come from the file and round 1 is this store's first save.
    auto prefs = Open();
    for (int round = 1; round <= 3; ++round) {
        set(*prefs, round);
        // Only Save() is measured. The setters run before it and are free to allocate.
        EXPECT_EQ(Testing::AllocationsDuring([&] { EXPECT_TRUE(prefs->Save()); }), 0u)
            << "round " << round;
    }
    const auto document = nlohmann::json::parse(folder.Read("prefs.json"));
    EXPECT_EQ(document["ints"]["BestRecord_Stage_001"], 1003);
    EXPECT_EQ(document["strings"]["LastPlayedStageName"], "Seaside Course");
}

TEST_F(PreferencesTest, AKeyHoldsOneValueAndDeletionsPersist) {
    auto prefs = Open();
    // Nothing is stored under the key yet, so each getter hands back the caller's default.
    EXPECT_EQ(prefs->GetInt("k", 5), 5);
    EXPECT_EQ(prefs->GetString("k", "none"), "none");
    prefs->SetInt("k", 1);
    prefs->SetString("k", "text");
    EXPECT_EQ(prefs->GetInt("k", 5), 5) << "the string replaced the int";
    EXPECT_EQ(prefs->GetString("k"), "text");
    prefs->SetFloat("k", 2.5f);
    EXPECT_EQ(prefs->GetString("k", "gone"), "gone");
    EXPECT_EQ(prefs->GetFloat("k"), 2.5f);
    prefs->SetInt("other", 3);
    prefs->SetInt("third", 4);
    prefs->DeleteKey("other");
    EXPECT_FALSE(prefs->HasKey("other"));
    EXPECT_TRUE(prefs->HasKey("k"));
    prefs->Save();

    auto reread = Open();
    EXPECT_EQ(reread->GetFloat("k"), 2.5f);
    EXPECT_FALSE(reread->HasKey("other"));
    EXPECT_TRUE(reread->HasKey("third"));
    // The save after this writes a store without keys. The last check opens it again to show that
    // an empty store reaches the disk too and does not leave the old file standing.
    reread->DeleteAll();
    EXPECT_FALSE(reread->HasKey("k"));
    reread->Save();
    EXPECT_FALSE(Open()->HasKey("third"));
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsRefused) {
    auto prefs = Open();
    for (const char* bad : {"\xFF", "a\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE6\x97"}) {
        EXPECT_THROW(prefs->SetInt(bad, 1), ArgumentException) << bad;
        EXPECT_THROW(prefs->SetString("key", bad), ArgumentException) << bad;
    }
    // The refused calls must leave no trace: no key with a broken value, and no pending change
    // that a later save would write.
    EXPECT_FALSE(prefs->HasKey("key"));
    EXPECT_FALSE(prefs->IsDirty());
}

TEST_F(PreferencesTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    const char* damaged[] = {
        "",
        "{\"ints\":{\"a\":1}",
        "[]",
        "\"ints\"",
        "\xFF\xFE garbage",
        "{\"ints\":[]}",
        "{\"ints\":{\"a\":\"1\"}}",
        "{\"ints\":{\"a\":1.5}}",
        "{\"ints\":{\"a\":3000000000}}",
        "{\"floats\":{\"a\":\"fast\"}}",
        "{\"floats\":{\"a\":null}}",
        "{\"strings\":{\"a\":1}}",
        "{\"ints\":{\"a\":1},\"strings\":{\"b\":false}}",
        // A key holds one value; the store never writes one in two sections.
        "{\"ints\":{\"a\":1},\"floats\":{\"a\":1}}",
        "{\"floats\":{\"a\":1},\"strings\":{\"a\":\"1\"}}",
    };
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        // Without this the file set aside in the round before would still hold the name, the next
        // one would go to prefs.json.damaged-2, and the read below would find old content.
        fs::remove(folder.Path() / "prefs.json.damaged");
        folder.Write("prefs.json", content);
        warnings.clear();
        auto prefs = Open();
        // Some rows hold a valid "a" beside a broken entry. Nothing is salvaged from such a file:
        // one bad entry rejects it as a whole.
        EXPECT_FALSE(prefs->HasKey("a"));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr("damaged"));
        // The file is moved, not copied: the original name is free again and the bytes are kept
        // unchanged under the new one.
        EXPECT_FALSE(folder.Exists("prefs.json"));
        EXPECT_EQ(folder.Read("prefs.json.damaged"), content);
    }

    // A second damaged file does not overwrite the first one set aside.
    folder.Write("prefs.json", "{");
    Open()->SetInt("fresh", 1);
    // The last round of the loop left its prefs.json.damaged in place, because the removal stands
    // at the top of the loop. This file therefore had to take the next free name.
    EXPECT_EQ(folder.Read("prefs.json.damaged-2"), "{");
    EXPECT_EQ(folder.Read("prefs.json.damaged"), damaged[std::size(damaged) - 1]);
}

TEST_F(PreferencesTest, PartialButWellFormedFilesLoad) {
    for (const char* content : {"{}", "{\"ints\":{\"a\":1}}", "{\"floats\":{\"a\":1},\"x\":2}"}) {
        SCOPED_TRACE(content);
        folder.Write("prefs.json", content);
        auto prefs = Open();
        // Missing sections are no damage, and neither is an unknown one such as "x". A whole
        // number in the floats section is accepted as well.
        EXPECT_EQ(prefs->HasKey("a"), std::string_view(content) != "{}");
        EXPECT_TRUE(warnings.empty());
    }
}

// Each write step in turn fails, or the process dies there. What a fresh load reads is the whole
// old store up to the rename and the whole new one after it; leftovers never matter.
TEST_F(PreferencesTest, EachFailedOrInterruptedSaveStepLeavesTheOldStoreOrTheNewOneWhole) {
    const std::vector<std::string> steps = {"open",  "write",  "sync",
                                            "close", "rename", "sync-folder"};
    for (const auto mode : {FaultyFiles::Mode::Fail, FaultyFiles::Mode::Kill}) {
        for (std::size_t s = 0; s < steps.size(); ++s) {
            const bool killed = mode == FaultyFiles::Mode::Kill;
            SCOPED_TRACE((killed ? "kill at " : "fail at ") + steps[s]);
            // Removes everything the step before left behind, including a temporary file after a
            // kill, so each step starts from the same state.
            fs::remove_all(folder.Path());
            {
                // Writes the old state through the system's files, before there is any fault to
                // meet.
                auto prefs = Open();
                prefs->SetInt("score", 1);
                prefs->SetString("name", "old");
                ASSERT_TRUE(prefs->Save());
            }
            // The store takes ownership in the next line. The pointer stays usable because prefs
            // lives until the end of the loop body.
            auto* files = new FaultyFiles;
            auto prefs = Open(files);
            // Set only once the store is open, so that the fault meets the save and not the load.
            files->FailAt(steps[s], mode);
            prefs->SetInt("score", 2);
            prefs->SetString("name", "new");
            prefs->SetFloat("speed", 1.5f);
            warnings.clear();
            if (killed) {
                EXPECT_THROW(prefs->Save(), FaultyFiles::Killed);
            } else {
                EXPECT_FALSE(prefs->Save());
                EXPECT_TRUE(prefs->LastSaveFailed());
                ASSERT_EQ(warnings.size(), 1u);
                EXPECT_THAT(warnings[0], HasSubstr("prefs.json"));
                EXPECT_EQ(prefs->GetString("name"), "new") << "nothing is lost in memory";
            }

            // Syncing the folder is the only step after the rename, so only there is the new
            // content already under the final name although the save counts as failed. At "rename"
            // the fault strikes before the real call, so the old file still stands.
            const bool renamed = steps[s] == "sync-folder";
            warnings.clear();
            // Opened while prefs still holds the newer values in memory, so what it reads can come
            // only from the disk.
            auto reread = Open();
            EXPECT_TRUE(warnings.empty()) << "a leftover is never taken for damage";
            EXPECT_EQ(reread->GetInt("score"), renamed ? 2 : 1);
            EXPECT_EQ(reread->GetString("name"), renamed ? "new" : "old");
            EXPECT_EQ(reread->HasKey("speed"), renamed);
            EXPECT_FALSE(folder.Exists("prefs.json.damaged"));
            if (!killed) {
                // Checked only for a step that failed: a killed process gets no chance to clean
                // up, so its temporary file may remain.
                EXPECT_FALSE(folder.Exists("prefs.json.tmp")) << "a failed save cleans up";
                // The next save, with the fault gone, writes what was kept.
                files->FailAt("", FaultyFiles::Mode::None);
                EXPECT_TRUE(prefs->Save());
                EXPECT_FALSE(prefs->LastSaveFailed());
                // "speed" was set only before the failed save, so finding it here shows that the
                // failure did not drop the change.
                EXPECT_EQ(Open()->GetFloat("speed"), 1.5f);
            }
        }
    }
}

TEST_F(PreferencesTest, SavesInTheOrderThatMakesTheReplacementAtomic) {
    std::vector<std::string> journal;
    auto prefs = Open(new FaultyFiles(&journal));
    prefs->SetInt("a", 1);
    prefs->Save();
    // The data must be synced before the rename, or a crash could leave the final name on a file
    // whose content never reached the disk. The folder is synced last because the rename itself is
    // a change to the folder.
    EXPECT_THAT(journal,
                ::testing::ElementsAre("open", "write", "sync", "close", "rename", "sync-folder"));
    journal.clear();
    EXPECT_TRUE(prefs->Save()) << "nothing changed, nothing written";
    // Setting a key to the value it already holds is no change, so this save does not touch the
    // disk either.
    prefs->SetInt("a", 1);
    prefs->Save();
    EXPECT_TRUE(journal.empty());
}

// The value on disk lags the one in memory by at most a second while it changes every frame,
// and the file is not written more than twice a second.
TEST_F(PreferencesTest, TickSavesWithinASecondWithoutWritingEveryFrame) {
    std::vector<std::string> journal;
    auto prefs = Open(new FaultyFiles(&journal));
    // setAt[i] is the time at which the value i was set, so a counter read from the file serves as
    // an index that tells how old the file's content is.
    std::vector<double> setAt;
    const double frame = 1.0 / 60.0;
    for (int i = 0; i < 180; ++i) {
        const double now = i * frame;
        prefs->SetInt("counter", i);
        setAt.push_back(now);
        prefs->Tick(now);
        if (now >= 1.0 && folder.Exists("prefs.json")) {
            const int onDisk = nlohmann::json::parse(folder.Read("prefs.json"))["ints"]["counter"];
            // At 2 seconds, frame 120, the file must hold at least 60, the value set at 1 second.
            // The small margin absorbs the rounding in i * frame.
            EXPECT_LE(now - setAt[static_cast<std::size_t>(onDisk)], 1.0 + 1e-9) << "at " << now;
        }
        ASSERT_TRUE(now < 1.0 || folder.Exists("prefs.json")) << "nothing saved after a second";
    }
    // A completed save renames once, so renames count saves. 180 frames cover just under 3
    // seconds, and saves half a second apart come to 5 or 6 in that time.
    const auto writes = std::count(journal.begin(), journal.end(), "rename");
    EXPECT_GE(writes, 5);
    EXPECT_LE(writes, 6);

    // Quiet: nothing more is written once the last change is saved.
    for (int i = 180; i < 300; ++i) prefs->Tick(i * frame);
    EXPECT_FALSE(prefs->IsDirty());
    // Emptied after the last pending change has been saved, so any entry from the ticks below
    // would be a needless write.
    journal.clear();
    for (int i = 300; i < 400; ++i) prefs->Tick(i * frame);
    EXPECT_TRUE(journal.empty());
}

// Saving in the background, a Tick returns while the disk syncs: the store stays dirty until a
// later Tick has seen the write through, changes made meanwhile are saved by the next one, and
// Save() waits for a save under way before it writes the rest.
TEST_F(PreferencesTest, ABackgroundSaveLeavesTheFrameToTheDiskAndKeepsLaterChanges) {
    auto* files = new SlowFiles;
    Preferences prefs(folder.Path(), std::unique_ptr<SlowFiles>(files));
    prefs.SaveInBackground();
    prefs.SetInt("score", 1);
    // This Tick sees the change, and half a second later the save is due. Time is whatever the
    // caller passes in, so the test need not wait for a real clock.
    prefs.Tick(0);
    prefs.Tick(0.5);  // starts the save, which then waits on the disk
    // Without this wait the checks below would race with the start of the writing thread. Once it
    // returns, the data has been written and the rename cannot have happened.
    files->WaitUntilSyncing();
    EXPECT_NE(files->Writer(), std::this_thread::get_id()) << "written on a thread of its own";
    prefs.SetInt("score", 2);  // while it writes
    // The sync is still held, so a Tick that waited for the disk would hang the test here. The
    // times run from 0.5 to about 0.57.
    for (int i = 0; i < 5; ++i) prefs.Tick(0.5 + i / 60.0);
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_FALSE(folder.Exists("prefs.json")) << "not renamed in place before its sync";
    files->Release();

    // The first save's outcome comes in at a Tick; the change made during it is still to write.
    for (int i = 0; i < 200 && !folder.Exists("prefs.json"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // 0.7 is within half a second of the save begun at 0.5, so this Tick takes in the outcome but
    // no second save is due, and the file still says 1.
    prefs.Tick(0.7);
    EXPECT_EQ(nlohmann::json::parse(folder.Read("prefs.json"))["ints"]["score"], 1);
    EXPECT_TRUE(prefs.IsDirty()) << "the second change is not on disk yet";
    // Replaces the 2 in memory before it was ever written, so the file goes from 1 straight to 3.
    prefs.SetInt("score", 3);
    EXPECT_TRUE(prefs.Save()) << "waits for nothing, writes the rest";
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(nlohmann::json::parse(folder.Read("prefs.json"))["ints"]["score"], 3);
}

// Background saves fail and recover as the others do: one warning, taken in at a later Tick, the
// changes kept, and the next try after half a second; once the lists have their room, a save
// through the thread allocates nothing either.
TEST_F(PreferencesTest, ABackgroundSaveThatFailsWarnsOnceAndIsTriedAgain) {
    std::vector<std::string> journal;
    auto* files = new FaultyFiles(&journal);
    auto prefs = Open(files);
    prefs->SaveInBackground();
    files->FailAt("rename", FaultyFiles::Mode::Fail);
    prefs->SetInt("a", 1);
    // The sleep gives the writing thread real time to run, while the store's own time moves on by
    // a sixtieth of a second a round. The limit of 120 rounds keeps a store that never reports its
    // failure from looping for ever.
    for (int i = 0; i < 120 && !prefs->LastSaveFailed(); ++i) {
        prefs->Tick(i / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(prefs->LastSaveFailed());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("rename failed"));
    EXPECT_FALSE(folder.Exists("prefs.json"));

    files->FailAt("", FaultyFiles::Mode::None);
    // Goes on from 2 seconds, later than any time passed in before, whichever round ended the
    // first loop, so time never runs backwards for the store.
    for (int i = 120; i < 240 && prefs->IsDirty(); ++i) {
        prefs->Tick(i / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(prefs->IsDirty());
    EXPECT_FALSE(prefs->LastSaveFailed());
    EXPECT_EQ(Open()->GetInt("a"), 1);
    // The recovery is silent: the count is still that of the one failure.
    EXPECT_EQ(warnings.size(), 1u);

    // Ends the store with the faulty files first, so it does not work on the folder while
    // allocations are counted below.
    prefs.reset();
    auto plain = Open();
    plain->SaveInBackground();
    double now = 10;
    // The Tick at now sees the change, the one half a second later hands it to the thread, and
    // Save() waits for that write and finishes whatever is left. now then moves on by 1, past both
    // ticks.
    const auto saveOnce = [&](int value) {
        plain->SetInt("a", value);
        plain->Tick(now);
        plain->Tick(now + 0.5);
        now += 1;
        EXPECT_TRUE(plain->Save());
    };
    // A round to warm up: it lets the lists grow to their working size, so that the round counted
    // next needs no new memory.
    saveOnce(2);
    EXPECT_EQ(Testing::AllocationsDuring([&] { saveOnce(3); }), 0u);
    EXPECT_EQ(Open()->GetInt("a"), 3);
}

TEST_F(PreferencesTest, TickRetriesAFailedSaveWithoutHammeringTheDisk) {
    std::vector<std::string> journal;
    auto* files = new FaultyFiles(&journal);
    auto prefs = Open(files);
    files->FailAt("open", FaultyFiles::Mode::Fail);
    prefs->SetInt("a", 1);
    for (int i = 0; i < 120; ++i) prefs->Tick(i / 60.0);
    // "open" is the step that fails, so each entry stands for one attempt. Two seconds of frames
    // allow no more than 4 at half-second intervals, where a try in every frame would make 120.
    const auto attempts = std::count(journal.begin(), journal.end(), "open");
    EXPECT_GE(attempts, 1);
    EXPECT_LE(attempts, 4);
    EXPECT_TRUE(prefs->LastSaveFailed());

    files->FailAt("", FaultyFiles::Mode::None);
    // No setter is called in this second of frames, so the store itself must have kept the change
    // pending and tried again.
    for (int i = 120; i < 180; ++i) prefs->Tick(i / 60.0);
    EXPECT_FALSE(prefs->LastSaveFailed());
    EXPECT_EQ(Open()->GetInt("a"), 1);
}

// A disk that stays full fails every retry for minutes: one warning for the whole run of failures,
// and one more only after a good save has ended it.
TEST_F(PreferencesTest, AStoreThatKeepsFailingWarnsOnceForEachRunOfFailures) {
    auto* files = new FaultyFiles;
    auto prefs = Open(files);
    files->FailAt("write", FaultyFiles::Mode::Fail);
    // Ten seconds of frames with a new value in each: neither a further change nor a further
    // attempt may bring a second warning.
    for (int i = 0; i < 600; ++i) {
        prefs->SetInt("frame", i);
        prefs->Tick(i / 60.0);
    }
    // A direct Save() that fails belongs to the same run of failures and adds no warning of its
    // own.
    EXPECT_FALSE(prefs->Save());
    EXPECT_EQ(warnings.size(), 1u);

    files->FailAt("", FaultyFiles::Mode::None);
    // This success ends the first run, so the failures that follow count as a new one.
    EXPECT_TRUE(prefs->Save());
    files->FailAt("rename", FaultyFiles::Mode::Fail);
    prefs->SetInt("frame", -1);
    EXPECT_FALSE(prefs->Save());
    // Two failed saves in a row and still one new warning, which names the step that now fails
    // instead of the earlier one.
    EXPECT_FALSE(prefs->Save());
    // An ASSERT because the next line reads the second entry, which must exist.
    ASSERT_EQ(warnings.size(), 2u) << "a new run of failures is told anew";
    EXPECT_THAT(warnings[1], HasSubstr("rename failed"));
}

TEST_F(PreferencesTest, ANewFolderIsMadeOnTheFirstSave) {
    // The test creates neither of the two levels, so opening has to cope with a missing folder and
    // Save() has to make the whole path.
    Preferences prefs(folder.Path() / "deep" / "er");
    prefs.SetString("a", "b");
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(folder.Exists("deep/er/prefs.json"));
}

}  // namespace
