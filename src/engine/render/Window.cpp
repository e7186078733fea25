#include "engine/render/Window.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cstdlib>
#include <thread>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/render/GpuResource.h"
#include "engine/render/ProgramCache.h"

namespace Engine {

namespace {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver;
}

void SetContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Without alpha bits the multisample resolve of an offscreen surface fails.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

// A second context on the window, for compiling programs: the compiler's built-in functions
// (some 6.5 MiB on the software rasteriser) are freed with the last context that used them, and
// the drawing context, which only links binaries, never starts it.
struct CompilingContext final : CompileContext {
    SDL_Window** window = nullptr;
    SDL_GLContext* drawing = nullptr;
    int samples = 0;
    SDL_GLContext context = nullptr;

    bool Enter() override {
        if (!context) {
            SetContextAttributes(samples);
            context = SDL_GL_CreateContext(*window);  // and makes it current
        }
        if (context && SDL_GL_MakeCurrent(*window, context) == 0) return true;
        End();
        return false;
    }
    void End() override {
        SDL_GL_MakeCurrent(*window, *drawing);
        if (context) SDL_GL_DeleteContext(context);
        context = nullptr;
#ifdef __GLIBC__
        // What the compiler held lies between blocks still in use: give its pages back now.
        malloc_trim(0);
#endif
    }
};

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    CompilingContext compiling;
    bool offscreen = false;
    bool vsync = false;
    int samples = 0;
    float screenHeight = 1920;
    ScreenMapping mapping;
    double nextFrame = -1;
    double lastReturn = -1;

    ~Impl() {
        GpuResource::NewGeneration();
        if (ProgramCache::GetCompileContext() == &compiling)
            ProgramCache::SetCompileContext(nullptr);
        if (compiling.context) compiling.End();
        // A context or surface still current is only marked for deletion: release it first.
        if (window) SDL_GL_MakeCurrent(window, nullptr);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (options.offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else if (!HasDisplay()) {
        error =
            "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset), and no "
            "offscreen drawing was asked for";
        return nullptr;
    } else {
        // An earlier offscreen window in this process must not decide this one's driver.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // GLES through EGL on every driver, as on a phone.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("the video system could not start: {}", SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->offscreen = options.offscreen;
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.offscreen ? SDL_WINDOW_HIDDEN : 0);
    const int width = options.width > 0 ? options.width : 540;
    const int height = options.height > 0 ? options.height : 960;

    for (int samples : {options.samples, 0}) {
        if (samples <= 1 && impl->window) break;
        SetContextAttributes(samples);
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
        if (impl->context) {
            impl->samples = samples > 1 ? samples : 0;
            break;
        }
        error = SDL_GetError();
        if (impl->window) SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
        if (samples > 1) Log::Warning("No {}x multisampling ({}); drawing without", samples, error);
    }
    if (!impl->context) {
        error = fmt::format("no OpenGL ES 3.0 context: {}", error);
        return nullptr;
    }
    error.clear();
    SDL_GL_MakeCurrent(impl->window, impl->context);
    GpuResource::NewGeneration();
    impl->compiling.window = &impl->window;
    impl->compiling.drawing = &impl->context;
    impl->compiling.samples = impl->samples;
    ProgramCache::SetCompileContext(&impl->compiling);
    impl->vsync = !options.offscreen && options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!impl->vsync) SDL_GL_SetSwapInterval(0);
    impl->screenHeight = ScreenMapping::ScreenHeightFor({width, height});
    auto window = std::unique_ptr<Window>(new Window(std::move(impl)));
    window->Mapping();
    return window;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

const ScreenMapping& Window::Mapping() {
    glm::ivec2 size, drawable;
    SDL_GetWindowSize(impl_->window, &size.x, &size.y);
    SDL_GL_GetDrawableSize(impl_->window, &drawable.x, &drawable.y);
    if (size.x > 0 && size.y > 0 && drawable.x > 0 && drawable.y > 0 &&
        (size != impl_->mapping.WindowSize() || drawable != impl_->mapping.DrawableSize() ||
         impl_->mapping.ScreenSize().y != impl_->screenHeight)) {
        impl_->mapping = ScreenMapping(impl_->screenHeight, size, drawable);
    }
    return impl_->mapping;
}

bool Window::IsOffscreen() const {
    return impl_->offscreen;
}
bool Window::HasVsync() const {
    return impl_->vsync;
}
int Window::Samples() const {
    return impl_->samples;
}

void Window::Present() {
    SDL_GL_SwapWindow(impl_->window);
}

void Window::Finish() {
    glFinish();
}

void Window::PaceFrame(const Clock& clock, int targetFrameRate) {
    if (clock.IsSimulated() || targetFrameRate <= 0) return;
    const double period = 1.0 / targetFrameRate;
    const double now = clock.Now();
    // Vsync that really waits paces the frames by itself; some servers (a virtual one, a remote
    // one) grant it and never wait, and then the clock must.
    const double sinceLast = impl_->lastReturn < 0 ? 0 : now - impl_->lastReturn;
    impl_->lastReturn = now;
    if (impl_->vsync && sinceLast >= 0.7 * period) {
        impl_->nextFrame = -1;
        return;
    }
    if (impl_->nextFrame < 0 || now - impl_->nextFrame > period) {
        // First frame, or far behind: start the rhythm afresh rather than rush to catch up.
        impl_->nextFrame = now + period;
        return;
    }
    const double wait = impl_->nextFrame - now;
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    impl_->nextFrame += period;
    impl_->lastReturn = clock.Now();
}

Image Window::ReadPixels() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(impl_->window, &width, &height);
    Image image(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL gives the bottom row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = image.pixels.data() + row * y;
        std::uint8_t* bottom = image.pixels.data() + row * (height - 1 - y);
        std::copy(top, top + row, swap.data());
        std::copy(bottom, bottom + row, top);
        std::copy(swap.data(), swap.data() + row, bottom);
    }
    return image;
}

void Window::SaveScreenshot(const std::string& path) const {
    ReadPixels().SavePng(path);
}

void Window::SetSize(int width, int height) {
    if (impl_->offscreen) {
        // An offscreen surface keeps the size it was made with: make one of the new size for the
        // same context, as a window system would on a resize.
        SDL_Window* resized = SDL_CreateWindow(SDL_GetWindowTitle(impl_->window), 0, 0, width,
                                               height, SDL_GetWindowFlags(impl_->window));
        if (!resized || SDL_GL_MakeCurrent(resized, impl_->context) != 0) {
            const std::string error = SDL_GetError();
            if (resized) SDL_DestroyWindow(resized);
            SDL_GL_MakeCurrent(impl_->window, impl_->context);
            throw InvalidOperationException(
                fmt::format("Window: no offscreen surface of {}x{}: {}", width, height, error));
        }
        SDL_DestroyWindow(impl_->window);
        impl_->window = resized;
    } else {
        SDL_SetWindowSize(impl_->window, width, height);
    }
    Mapping();
}

}  // namespace Engine
