#include "engine/render/GpuResource.h"

#include <atomic>

namespace Engine {

namespace {
// Starts at 1: a resource that was never uploaded has generation 0.
std::atomic<std::uint32_t> generation{1};
}  // namespace

void GpuResource::NewGeneration() {
    generation.fetch_add(1);
}
std::uint32_t GpuResource::Generation() {
    return generation.load();
}

}  // namespace Engine
