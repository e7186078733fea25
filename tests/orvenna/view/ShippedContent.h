#pragma once

#include <filesystem>

#include "engine/assets/AssetStore.h"

namespace Testing {

// Points the run's asset store at the shipped content and the pictures the build made of it,
// beside the test program's folder.
inline void UseShippedContent() {
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    Engine::AssetStore::Current().SetRoots({build / "assets", build / "generated"});
}

}  // namespace Testing
