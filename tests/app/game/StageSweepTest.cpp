#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "support/app/StageDriver.h"

using Testing::Driving;

namespace {

// Seeds per stage and driving: `fallback` unless ROVLET_STAGE_SEEDS asks for more (the full
// sweep, which CI leaves out).
std::uint32_t Seeds(std::uint32_t fallback) {
    const char* text = std::getenv("ROVLET_STAGE_SEEDS");
    const int asked = text ? std::atoi(text) : 0;
    return asked > 0 ? static_cast<std::uint32_t>(asked) : fallback;
}

std::string Describe(const Testing::StageOutcome& o) {
    std::string text =
        fmt::format("landed {} at {:.1f} s, rank {}", o.landed, o.landingTime, o.rank);
    for (const auto& stall : o.stalls) {
        text += fmt::format("; car {} stood at {:.0f} from {:.1f} s", stall.car, stall.position,
                            stall.at);
    }
    for (std::size_t i = 0; i < o.carsFinished.size(); ++i) {
        if (!o.carsFinished[i]) text += fmt::format("; car {} never crossed the goal line", i);
    }
    for (float at : o.unseenHazards) text += fmt::format("; obstacle at {:.0f} unseen", at);
    if (!o.errors.empty()) text += "; error: " + o.errors.front();
    return text;
}

// Every stage, whatever the player does on the road and however it steers in the flight, ends
// in a landing: every car crosses the goal line, none stands still on the road, nothing is
// logged, and each obstacle is on the screen a second before the player reaches it.
TEST(StageSweepTest, EveryStageEndsInALandingWithNobodyStuck) {
    const Driving drivings[] = {Driving::Idle, Driving::Erratic, Driving::SteerLeft,
                                Driving::SteerRight};
    const std::vector<int> stages = Testing::ShippedStageIds();
    ASSERT_EQ(stages.size(), 17u);
    for (int stageId : stages) {
        for (Driving driving : drivings) {
            for (std::uint32_t seed = 1; seed <= Seeds(2); ++seed) {
                const Testing::StageOutcome o = Testing::DriveStage(stageId, seed, driving);
                const std::string what =
                    fmt::format("stage {}, {}, seed {}: {}", stageId, Testing::DrivingName(driving),
                                seed, Describe(o));
                EXPECT_TRUE(o.landed) << what;
                EXPECT_TRUE(o.stalls.empty()) << what;
                EXPECT_EQ(std::count(o.carsFinished.begin(), o.carsFinished.end(), true), 3)
                    << what;
                EXPECT_TRUE(o.errors.empty()) << what;
                EXPECT_TRUE(o.unseenHazards.empty()) << what;
            }
        }
    }
}

// The speed table against the two scripted players, on every stage: one that takes the boosts
// and dodges the obstacles (through taps on the pad) wins most races, in 25 to 50 seconds and
// close enough to the computer cars to have met them; one that never touches the screen finishes
// and loses most. ROVLET_STAGE_SEEDS=N prints each stage's rates over N seeds.
TEST(StageSweepTest, AGoodPlayerUsuallyWinsAndAnIdleOneUsuallyLoses) {
    const std::uint32_t seeds = Seeds(3);
    int goodWins = 0, idleWins = 0, races = 0;
    for (int stageId : Testing::ShippedStageIds()) {
        int good = 0, idle = 0;
        double fastest = 1e9, slowest = 0, lead = 0;
        for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
            const Testing::StageOutcome g = Testing::DriveStage(stageId, seed, Driving::Good);
            const Testing::StageOutcome i = Testing::DriveStage(stageId, seed, Driving::Idle);
            ASSERT_TRUE(g.landed && i.landed) << stageId;
            EXPECT_TRUE(g.unseenHazards.empty()) << stageId << ": " << Describe(g);
            good += g.rank == 1;
            idle += i.rank == 1;
            fastest = std::min(fastest, g.finishTime);
            slowest = std::max(slowest, g.finishTime);
            lead += g.lead;
        }
        EXPECT_GE(fastest, 25) << stageId;
        EXPECT_LE(slowest, 50) << stageId;
        // About four seconds at the goal's speeds: the player meets the cars on the way.
        EXPECT_LT(lead / seeds, 160) << stageId << ": the computer cars are out of reach";
        if (seeds > 3) {
            fmt::print(
                "stage {:3}: good player wins {:3.0f}%, idle {:3.0f}%, goal after "
                "{:.1f} to {:.1f} s, ahead by {:.0f} units\n",
                stageId, 100.0 * good / seeds, 100.0 * idle / seeds, fastest, slowest,
                lead / seeds);
        }
        goodWins += good;
        idleWins += idle;
        races += static_cast<int>(seeds);
    }
    fmt::print("over {} races: good player wins {:.0f}%, idle player {:.0f}%\n", races,
               100.0 * goodWins / races, 100.0 * idleWins / races);
    EXPECT_GE(goodWins, races * 3 / 4);
    EXPECT_LE(idleWins, races / 4);
}

}  // namespace
