/*
 * Drains SDL's event queue and turns the events the engine has a use for into WindowEvents, each
 * handed at once to the caller's handler. Poll does the work: keys go through MapKey, pointer
 * positions through the window's mapping into screen pixels, and touches through FingerFor. The
 * finger table is the only state kept between calls, so one pump must see a touch from its down to
 * its up. Events without a counterpart are skipped before the handler is reached.
 */
#include "engine/render/WindowEvents.h"

#include <SDL.h>

#include "engine/render/Window.h"

namespace Engine {
namespace {

// Returns false and leaves `key` alone for a key not listed, which makes Poll drop the event. The
// back button arrives as Escape and the keypad's Enter as Enter, so handlers cannot tell these
// pairs apart.
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: key = Key::Escape; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = Key::Enter; return true;
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_LEFT: key = Key::Left; return true;
        case SDLK_RIGHT: key = Key::Right; return true;
        case SDLK_UP: key = Key::Up; return true;
        case SDLK_DOWN: key = Key::Down; return true;
        case SDLK_a: key = Key::A; return true;
        case SDLK_d: key = Key::D; return true;
        case SDLK_w: key = Key::W; return true;
        case SDLK_s: key = Key::S; return true;
        case SDLK_F1: key = Key::F1; return true;
        case SDLK_BACKSPACE: key = Key::Backspace; return true;
        default: return false;
    }
}

}  // namespace

// Tries 0, 1, 2 and so on until a number is not in the table, then stores it under the touch's id.
// With fingers 0 and 2 down, a new touch gets 1.
int WindowEventPump::FingerFor(std::int64_t touchId) {
    for (int n = 0;; ++n) {
        bool used = false;
        for (const auto& [id, number] : fingers_) used = used || number == n;
        if (!used) return fingers_[touchId] = n;
    }
}

void WindowEventPump::Poll(Window& window, const std::function<void(const WindowEvent&)>& handle) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        // Asked for again with each event, because the handler may have resized the window since
        // the last one.
        const ScreenMapping& mapping = window.Mapping();
        switch (e.type) {
            case SDL_QUIT: out.kind = WindowEvent::Kind::Quit; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: out.kind = WindowEvent::Kind::Minimized; break;
                    case SDL_WINDOWEVENT_RESTORED: out.kind = WindowEvent::Kind::Restored; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.kind = WindowEvent::Kind::FocusGained;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = WindowEvent::Kind::FocusLost; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: out.kind = WindowEvent::Kind::Resized; break;
                    case SDL_WINDOWEVENT_CLOSE: out.kind = WindowEvent::Kind::Quit; break;
                    // This continues the while loop, skipping the handler. A break would hand out
                    // an event whose kind is still the default, Quit.
                    default: continue;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key sends repeated key-downs; dropping them leaves one down and one up
                // for each press.
                if (e.key.repeat || !MapKey(e.key.keysym.sym, out.key)) continue;
                out.kind = WindowEvent::Kind::Key;
                out.down = e.type == SDL_KEYDOWN;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as mouse events; those are dropped, the touch itself counts.
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID)
                    continue;
                out.kind = WindowEvent::Kind::MouseButton;
                out.down = e.type == SDL_MOUSEBUTTONDOWN;
                out.position = mapping.WindowToScreen({e.button.x, e.button.y});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                out.kind = WindowEvent::Kind::MouseMove;
                out.position = mapping.WindowToScreen({e.motion.x, e.motion.y});
                break;
            case SDL_MOUSEWHEEL: {
                out.kind = WindowEvent::Kind::Wheel;
                out.delta = e.wheel.preciseY;
                // The position is the pointer's current one as SDL knows it, not one stored with
                // the wheel event.
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                out.position = mapping.WindowToScreen({x, y});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                out.kind = WindowEvent::Kind::Touch;
                // SDL reports touches as fractions of the window, so they become window points
                // first: an x of 0.5 in a window 540 wide gives 270. Inside this case the name
                // hides the Window parameter.
                const glm::vec2 window{e.tfinger.x * mapping.WindowSize().x,
                                       e.tfinger.y * mapping.WindowSize().y};
                out.position = mapping.WindowToScreen(window);
                if (e.type == SDL_FINGERDOWN) {
                    out.finger = FingerFor(e.tfinger.fingerId);
                    out.action = PointerAction::Down;
                } else {
                    auto it = fingers_.find(e.tfinger.fingerId);
                    // A move or up whose down this pump never saw has no number and is dropped.
                    if (it == fingers_.end()) continue;
                    out.finger = it->second;
                    out.action = e.type == SDL_FINGERUP ? PointerAction::Up : PointerAction::Move;
                    // Frees the number for the next touch; it was copied into the event above,
                    // since erasing invalidates the iterator.
                    if (e.type == SDL_FINGERUP) fingers_.erase(it);
                }
                break;
            }
            case SDL_TEXTINPUT:
                out.kind = WindowEvent::Kind::Text;
                out.text = e.text.text;
                break;
            default: continue;
        }
        handle(out);
    }
}

// Passing null leaves the event in the queue, so the next Poll still receives it.
void WaitForWindowEvent(int milliseconds) {
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

void SetTextInput(bool on) {
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace Engine
