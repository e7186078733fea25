/*
 * Stores the window's measurements on the current runtime's screen and announces changes.
 */
#include "engine/scene/Screen.h"

#include "engine/scene/Runtime.h"

namespace Engine {

Screen& Screen::Current() {
    return Runtime::Current().Static<Screen>();
}

void Screen::Set(float width, float height, ScreenRect safeArea, float pixelScale, float dpi) {
    const bool changed = width != width_ || height != height_ || !(safeArea == safeArea_);
    width_ = width;
    height_ = height;
    safeArea_ = safeArea;
    pixelScale_ = pixelScale;
    dpi_ = dpi;
    // Emitted last so that listeners read the new values; pixel scale or dpi alone emit nothing.
    if (changed) changed_.Emit();
}

}  // namespace Engine
