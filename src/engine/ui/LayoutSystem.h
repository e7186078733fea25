#pragma once

#include <vector>

#include "engine/scene/Handle.h"

namespace Engine {

class LayoutRect;

// Merges every request for layout made during a frame into one pass, run in the Layout phase. A
// request on an object climbs to the outermost enclosing layout group, and each such root is laid
// out once: sizes measured bottom up, then set top down, width before height.
class LayoutSystem {
public:
    static LayoutSystem& Current();

    void MarkForRebuild(LayoutRect& rect);
    // Lays out everything requested so far, now.
    void RebuildPending();
    bool HasPending() const { return !pending_.empty(); }
    // Passes run so far, for tests that check that nothing is laid out needlessly.
    int RebuildCount() const { return rebuilds_; }

private:
    void Rebuild(LayoutRect& root);

    std::vector<Handle<LayoutRect>> pending_;
    std::vector<Handle<LayoutRect>> working_;
    bool rebuilding_ = false;
    int rebuilds_ = 0;
    bool hooked_ = false;
};

}  // namespace Engine
