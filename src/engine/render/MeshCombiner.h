#pragma once

#include <cstddef>

namespace Engine {

class SceneObject;

// Draws many still meshes as few. The rasteriser keeps state for each draw of a frame (some
// 50 KB) and our own work is per draw too, so a field of a hundred small panels costs far more
// drawn one by one than as a handful of meshes.
//
// The active mesh renderers under `root` whose materials are opaque and untextured, with no value
// but "Color" in the material or the renderer's block, are put together by shader and far
// stand-in (see MeshRenderer::SetFar), one mesh for each square of `cellSize` world units along
// x and z that their bounds' centres fall in: each renderer's colour goes into its vertices, and
// the renderer is disabled. A combined mesh switches to its far stand-in only once its nearest
// part is beyond the distance, so nothing is drawn coarser than before. Renderers left alone stay
// as they are; so does everything else about the objects (colliders, scripts). For meshes that
// never move again relative to `root`. Returns how many renderers were combined.
std::size_t CombineStillMeshes(SceneObject& root, float cellSize);

}  // namespace Engine
