#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/engine/TemporaryFolder.h"
#include "support/launcher/GameSession.h"

using nlohmann::json;

namespace {

// The process's resident memory, from /proc/self/statm.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// The heap's bytes in use, as the allocator counts them; for the record only, since a sanitizer's
// allocator does not keep this count.
long HeapInUseBytes() {
    return static_cast<long>(::mallinfo2().uordblks);
}

// The address sanitizer holds freed memory back in quarantine, hundreds of MiB of it, so the
// process's size says nothing there; its leak check at exit stands in.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSizeIsMeaningful = false;
#else
constexpr bool kSizeIsMeaningful = true;
#endif
#else
constexpr bool kSizeIsMeaningful = true;
#endif

// ROVLET_ENDURANCE set: the whole run, too long for every change; else a short one.
int StagesToPlay() {
    return std::getenv("ROVLET_ENDURANCE") ? 200 : 12;
}

// Stage after stage with no hands on the screen: Start, the race, the goal jump and the stage
// change, as a player who only presses Start would see them. Each time the order comes round to
// the first stage, the same number of objects is alive; once warm, the memory stays level.
TEST(EnduranceTest, StageAfterStageKeepsTheObjectsAndTheMemoryLevel) {
    const int stages = StagesToPlay();
    // Caches, pools and the allocator's arenas fill during the first stages.
    const int warm = std::min(20, stages / 2);
    Testing::TemporaryFolder data;
    Testing::GameSession game(data.Path());
    ASSERT_TRUE(game.RunUntil("INITIALIZE", 30));

    std::vector<int> objectsAtFirstStage;
    long warmBytes = 0, warmHeap = 0;
    for (int played = 0; played < stages; ++played) {
        SCOPED_TRACE("stage " + std::to_string(played + 1) + " of the run");
        // Counted once the fade's scene, on its way out when the race is ready, has gone.
        game.Ask("run 1");
        const json state = game.State();
        ASSERT_THAT(state["errors"], ::testing::IsEmpty());
        ASSERT_EQ(state["scenes"].size(), 2u) << state["scenes"].dump();
        if (state["stage"] == 1) objectsAtFirstStage.push_back(state["objects"]);
        if (played == warm) {
            warmBytes = ResidentBytes();
            warmHeap = HeapInUseBytes();
        }
        ASSERT_EQ(game.Ask("tap StartButton")["ok"], true);
        ASSERT_TRUE(game.RunUntil("PLAYING", 10)) << "a tap on Start starts the race";
        ASSERT_TRUE(game.RunUntil("GOAL_JUMP_START", 150));
        ASSERT_TRUE(game.RunUntil("INITIALIZE", 60)) << "the next stage is ready";
    }
    const long grown = ResidentBytes() - warmBytes;
    std::cout << "objects at stage 1: " << json(objectsAtFirstStage).dump() << "\nresident after "
              << warm << " stages: " << warmBytes / 1024 << " KiB, grown by " << grown / 1024
              << " KiB over " << stages - warm << " more; heap in use grown by "
              << (HeapInUseBytes() - warmHeap) / 1024 << " KiB\n";

    ASSERT_GE(objectsAtFirstStage.size(), 2u);
    EXPECT_THAT(objectsAtFirstStage, ::testing::Each(objectsAtFirstStage.front()));
    if (kSizeIsMeaningful) EXPECT_LT(grown, 2L << 20);
}

}  // namespace
