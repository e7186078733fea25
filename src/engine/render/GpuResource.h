#pragma once

#include <cstdint>

namespace Engine {

// GL objects of textures, meshes and shaders belong to one context. Every new context starts a
// new generation; an object made in an older one is simply made again on its next use, so
// textures and meshes outlive windows (tests open many, one after another).
class GpuResource {
public:
    // Starts a new generation; the window calls it when it makes its context, and again at its
    // destruction, so that nothing deletes names of a context that is gone.
    static void NewGeneration();
    static std::uint32_t Generation();

protected:
    // True when the GL name made at `generation` is still valid and must be deleted by its owner.
    static bool IsCurrent(std::uint32_t generation) { return generation == Generation(); }
};

}  // namespace Engine
