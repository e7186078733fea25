#pragma once

#include <memory>

#include "engine/render/Graphics.h"
#include "engine/render/Window.h"

namespace Testing {

// A window that draws into memory, with the engine's drawing, for tests that look at whole
// frames of a run of their own.
struct OffscreenScreen {
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::Graphics> graphics;
};

// `width` x `height` points; with `canvases`, the UI is drawn over the cameras' pictures. Throws
// Engine::InvalidOperationException when no window can be opened.
OffscreenScreen OpenOffscreenScreen(int width, int height, bool canvases = false);

}  // namespace Testing
