/*
 * Opens a window that draws into memory, builds graphics on it and hands both to the caller, or
 * throws with the window's own error text.
 */
#include "support/engine/OffscreenScreen.h"

#include <string>

#include "engine/core/Exception.h"
#include "engine/ui/CanvasRenderer.h"

namespace Testing {

OffscreenScreen OpenOffscreenScreen(int width, int height, bool canvases) {
    std::string error;
    Engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    OffscreenScreen screen;
    screen.window = Engine::Window::Open(options, error);
    if (!screen.window) throw Engine::InvalidOperationException("no offscreen window: " + error);
    // Graphics takes the window by reference, so the window comes first; the struct's member order
    // also destroys graphics before it.
    screen.graphics = std::make_unique<Engine::Graphics>(*screen.window);
    if (canvases) screen.graphics->SetCanvasHook(Engine::DrawCanvases);
    return screen;
}

}  // namespace Testing
