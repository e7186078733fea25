#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"
#include "engine/render/ScreenMapping.h"

namespace Engine {

class Clock;

struct WindowOptions {
    std::string title = "Rovlet";
    // In window points; the first shape fixes the screen's height (540x960 gives 1080x1920).
    int width = 540;
    int height = 960;
    // Draws with no display, into an offscreen surface, pixel for pixel as a window would.
    bool offscreen = false;
    bool vsync = true;
    // Multisampling; falls back to none, with a warning, when the driver refuses it.
    int samples = 4;
};

// A resizable portrait window with its GLES 3 context, current on the thread that opened it. One
// is open at a time. All drawing happens between the window's opening and its destruction.
class Window {
public:
    // The window, or nullptr with `error` set to one line: no display and no offscreen request,
    // a driver that refuses the context, and the like. The caller decides how to exit.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The present mapping from window points to screen pixels; follows resizes.
    const ScreenMapping& Mapping();
    bool IsOffscreen() const;
    bool HasVsync() const;
    int Samples() const;

    // Shows the frame drawn.
    void Present();
    // Blocks until every drawing command issued so far has been carried out, the software
    // rasteriser's threads included; for measuring what a frame costs.
    void Finish();
    // Waits, sleeping, until a frame of `targetFrameRate` has passed since the last one returned.
    // Does nothing with vsync, with a simulated clock, or for a rate of zero or less.
    void PaceFrame(const Clock& clock, int targetFrameRate);

    // The drawable's pixels as drawn so far this frame, top row first.
    Image ReadPixels() const;
    // The screen, as ReadPixels() gives it, written as a PNG; throws IOException on failure.
    void SaveScreenshot(const std::string& path) const;

    // Changes the window's size in points, as the user does by hand; offscreen, a new surface of
    // that size takes the old one's place. The screen keeps its shape and is scaled to fit.
    void SetSize(int width, int height);

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
