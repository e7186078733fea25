#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/engine/TemporaryFolder.h"
#include "support/launcher/DriveProcess.h"

using nlohmann::json;
using ::testing::Contains;
using Testing::DriveLimits;
using Testing::DriveProcess;
using ::testing::IsEmpty;
using ::testing::Not;
namespace fs = std::filesystem;

namespace {

// The default order's stages, one to eight and round again.
constexpr int kStages = 8;
int After(int stage) {
    return stage % kStages + 1;
}

// A player in a country that asks for consent.
const std::vector<std::string> kPlayer = {"--country", "DE"};

// Advances `drive` until the race waits at its Start button; its last state, or null.
json RunToStart(DriveProcess& drive, double seconds = 30) {
    for (double t = 0; t < seconds; t += 0.5) {
        const json state = drive.Ask("state");
        if (state.value("phase", "") == "INITIALIZE") return state;
        if (!drive.Ask("run 0.5")["ok"].get<bool>()) return nullptr;
    }
    return nullptr;
}

// Races the stage at the Start button with no hands, through the goal jump, to the next stage's
// Start button; that state, or null.
json RaceToNextStage(DriveProcess& drive) {
    drive.Ask("tap StartButton");
    drive.Ask("run 5");
    return RunToStart(drive, 150);
}

// A first run that gives consent, picks Japanese in the settings and races the first stage.
void PlayFirstRun(const fs::path& data) {
    DriveProcess drive(data, kPlayer);
    drive.Ask("run 5");
    ASSERT_EQ(drive.Ask("tap Allow")["ok"], true);
    ASSERT_FALSE(RunToStart(drive).is_null());
    drive.Ask("tap MenuButton");
    drive.Ask("run 1");
    ASSERT_EQ(drive.Ask("tap English")["ok"], true);
    drive.Ask("run 1");
    ASSERT_EQ(drive.Ask("tap 日本語")["ok"], true);
    drive.Ask("back");
    drive.Ask("run 1");
    drive.Ask("back");
    drive.Ask("run 1");
    const json next = RaceToNextStage(drive);
    ASSERT_FALSE(next.is_null());
    ASSERT_EQ(next["stage"], 2);
    ASSERT_EQ(drive.Finish(), 0);
}

// A new start on the folder comes to the race without asking for consent again, in Japanese, at
// `stage`, with nothing logged as an error; returns that state.
json ExpectIntact(DriveProcess& drive, int stage) {
    const json state = RunToStart(drive);
    EXPECT_FALSE(state.is_null()) << drive.Log();
    if (state.is_null()) return state;
    EXPECT_THAT(state["dialogs"], Not(Contains("GDPRDialog")));
    EXPECT_THAT(state["buttons"], Contains("スタート"));
    EXPECT_EQ(state["stage"], stage);
    EXPECT_THAT(state["errors"], IsEmpty());
    return state;
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::uint32_t Seed() {
    const char* seed = std::getenv("ROVLET_FAULT_SEED");
    return seed ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : 7u;
}

// A run on a folder that takes no saves: it starts intact at stage 2, races three stages (the
// order goes on in memory, to stage 5), pauses, resumes and quits cleanly, and says once that it
// cannot save.
void PlaysOnAndSaysOnceItCannotSave(DriveProcess& drive) {
    ExpectIntact(drive, 2);
    for (int expected : {3, 4, 5}) {
        const json next = RaceToNextStage(drive);
        ASSERT_FALSE(next.is_null()) << drive.Log();
        EXPECT_EQ(next["stage"], expected);
    }
    drive.Ask("pause");
    drive.Ask("run 1");
    drive.Ask("resume");
    drive.Ask("run 30");
    EXPECT_THAT(drive.Ask("state")["errors"], IsEmpty());
    EXPECT_EQ(drive.Finish(), 0);
    const std::string log = drive.Log();
    EXPECT_EQ(Count(log, "Preferences could not be saved"), 1) << log;
    EXPECT_LE(Count(log, "[warning]"), 3) << log;
}

// The process is killed at random moments of start-up, racing, the goal jump and the stage
// change. Each new start on the same folder finds consent and language, the stage last reached
// or the one after it (a kill can land before or after the save of the stage change, never in
// it), and no store set aside as damaged.
TEST(DataFolderFaultTest, KillsAtRandomMomentsLeaveConsentLanguageAndStageWhole) {
    Testing::TemporaryFolder data;
    PlayFirstRun(data.Path());
    const int rounds = std::getenv("ROVLET_ENDURANCE") ? 60 : 8;
    std::mt19937 chance(Seed());

    // One whole round, unkilled, measures how long a round takes on this machine and build.
    const auto round = [&](DriveProcess& drive) {
        drive.Send("run 6");
        drive.Send("tap StartButton");
        drive.Send("run 80");
    };
    int stage = 3;
    std::chrono::duration<double> whole{};
    {
        const auto start = std::chrono::steady_clock::now();
        DriveProcess drive(data.Path(), kPlayer);
        round(drive);
        ASSERT_EQ(drive.Ask("state")["stage"], 3) << drive.Log();
        whole = std::chrono::steady_clock::now() - start;
        ASSERT_EQ(drive.Finish(), 0);
    }
    for (int i = 0; i < rounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const auto wait = std::chrono::duration<double>(
            std::uniform_real_distribution<double>(0, whole.count())(chance));
        {
            DriveProcess drive(data.Path(), kPlayer);
            round(drive);
            std::this_thread::sleep_for(wait);
            drive.Kill();
        }
        DriveProcess again(data.Path(), kPlayer);
        const json state = RunToStart(again);
        ASSERT_FALSE(state.is_null()) << again.Log();
        const int now = state["stage"];
        EXPECT_TRUE(now == stage || now == After(stage)) << now << " after " << stage;
        ExpectIntact(again, now);
        stage = now;
        EXPECT_FALSE(data.Exists("prefs.json.damaged")) << "no save was ever torn";
        ASSERT_EQ(again.Finish(), 0);
    }
}

// Writes past a few bytes fail, as on a full disk: the game plays on, says once that it cannot
// save, quits cleanly, and a later start finds what was saved before.
TEST(DataFolderFaultTest, AFullDiskIsReportedOnceAndThePlayGoesOn) {
    Testing::TemporaryFolder data;
    PlayFirstRun(data.Path());
    const std::string before = data.Read("prefs.json");
    {
        DriveLimits limits;
        limits.fileSizeBytes = 64;
        DriveProcess drive(data.Path(), kPlayer, limits);
        PlaysOnAndSaysOnceItCannotSave(drive);
    }
    EXPECT_EQ(data.Read("prefs.json"), before) << "the old store stays whole";
    EXPECT_FALSE(data.Exists("prefs.json.tmp"));
    DriveProcess again(data.Path(), kPlayer);
    ExpectIntact(again, 2);
}

// A folder the game may read but not write: it starts, plays and says once that it cannot save.
TEST(DataFolderFaultTest, AReadOnlyDataFolderStillPlaysAndSaysSoOnce) {
    Testing::TemporaryFolder data;
    PlayFirstRun(data.Path());
    const auto readOnly = [&](bool on) {
        for (const auto& entry : fs::directory_iterator(data.Path()))
            fs::permissions(entry.path(), on ? fs::perms::owner_read
                                             : fs::perms::owner_read | fs::perms::owner_write);
        fs::permissions(data.Path(),
                        on ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
    };
    readOnly(true);
    {
        DriveLimits limits;
        limits.boundByPermissions = true;
        DriveProcess drive(data.Path(), kPlayer, limits);
        PlaysOnAndSaysOnceItCannotSave(drive);
    }
    readOnly(false);
    DriveProcess again(data.Path(), kPlayer);
    ExpectIntact(again, 2);
}

}  // namespace
