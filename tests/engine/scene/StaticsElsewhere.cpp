// A per-run static whose type has the same name as one in StaticsTest.cpp, in another file's
// anonymous namespace: the two must not share a slot.
#include "engine/scene/Runtime.h"

namespace {
struct Slot {
    std::string owner = "elsewhere";
};
}  // namespace

std::string& SlotOwnerElsewhere() {
    return Engine::Runtime::Current().Static<Slot>().owner;
}
