#pragma once

namespace Engine {

class Camera;
class SpriteBatch;

// Draws the canvases that belong at this point of the frame: those in the space of `camera`,
// right after it, or, with no camera, the screen overlays, last. Hooked into Graphics as its
// canvas hook; the draw lists are the canvases' own, built earlier in the frame.
void DrawCanvases(Camera* camera, SpriteBatch& batch);

}  // namespace Engine
