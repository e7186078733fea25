#include "launcher/GameWindow.h"

#include <chrono>

#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/CanvasRenderer.h"
#include "launcher/Application.h"
#include "orvenna/base/debug-menu/FrameTimingRecorder.h"

namespace Launcher {

GameWindow::GameWindow(Application& application, Engine::Window& window)
    : app_(application), window_(window), graphics_(std::make_unique<Engine::Graphics>(window)) {
    graphics_->SetCanvasHook(Engine::DrawCanvases);
}

GameWindow::~GameWindow() = default;

void GameWindow::Handle(const Engine::WindowEvent& event) {
    using Kind = Engine::WindowEvent::Kind;
    switch (event.kind) {
        case Kind::Quit: app_.Quit(); break;
        case Kind::Minimized:
            minimized_ = true;
            app_.SetPaused(true);
            break;
        case Kind::Restored:
            if (minimized_) app_.SetPaused(false);
            minimized_ = false;
            break;
        case Kind::FocusGained: app_.SetFocused(true); break;
        case Kind::FocusLost: app_.SetFocused(false); break;
        case Kind::Resized: break;
        case Kind::Key: controls_.OnKey(event.key, event.down); break;
        case Kind::MouseButton: controls_.OnMouseButton(event.down, event.position); break;
        case Kind::MouseMove: controls_.OnMouseMove(event.position); break;
        case Kind::Wheel: controls_.OnWheel(event.position, event.delta); break;
        case Kind::Touch:
            Engine::Input::Current().QueuePointer(event.finger, event.action, event.position);
            break;
        case Kind::Text: Engine::Input::Current().QueueText(event.text); break;
    }
}

bool GameWindow::Step() {
    events_.Poll(window_, [this](const Engine::WindowEvent& event) { Handle(event); });
    if (app_.IsQuitting()) return false;
    if (minimized_) {
        // A phone in the background runs nothing; wait for the window to come back.
        Engine::WaitForWindowEvent(100);
        return true;
    }
    const auto begin = std::chrono::steady_clock::now();
    app_.Frame();
    // From the second frame on, while the first scene holds the screen for its fixed time, a
    // few of the rasteriser's programs a frame are built, so that the race does not wait for them;
    // not in a frame whose own work was long already (the sounds decoded as the splash starts).
    const std::chrono::duration<double, std::milli> game = std::chrono::steady_clock::now() - begin;
    if (warming_ && shown_ && game.count() < kWarmUpFrameWorkMs)
        warming_ = graphics_->WarmUp(kWarmUpDrawsPerFrame);
    shown_ = true;
    graphics_->Render();
    // The frame's CPU cost, for the debug frame-rate overlay; the software renderer has no GPU
    // time of its own to report.
    const std::chrono::duration<double, std::milli> cpu = std::chrono::steady_clock::now() - begin;
    Orvenna::Base::DebugMenu::FrameTimingRecorder::Current().Record({cpu.count(), 0});
    // The picture is finished before it is shown and the next frame starts. A window's swap waits
    // for it anyway on the software rasteriser; an offscreen surface's does not, and there frames
    // would queue up behind a slow one (a first frame of a stage) and the next frames pay for it.
    window_.Finish();
    window_.Present();
    window_.PaceFrame(app_.Runtime().GetClock(), app_.Runtime().TargetFrameRate());
    return !app_.IsQuitting();
}

void GameWindow::Run(const volatile std::sig_atomic_t* stop) {
    while (Step()) {
        if (stop && *stop) app_.Quit();
    }
}

}  // namespace Launcher
