/*
 * Checks that per-run statics are told apart by type, not by the type's name: each file's Slot
 * keeps its own value.
 */
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "support/engine/TestRuntime.h"

std::string& SlotOwnerElsewhere();

namespace {
struct Slot {
    int number = 7;
};
}  // namespace

TEST(RuntimeStatics, TypesOfOneNameInDifferentFilesKeepTheirOwnSlots) {
    Testing::TestRuntime rig;
    EXPECT_EQ(rig.runtime().Static<Slot>().number, 7);
    EXPECT_EQ(SlotOwnerElsewhere(), "elsewhere");
    EXPECT_EQ(rig.runtime().Static<Slot>().number, 7);
}
