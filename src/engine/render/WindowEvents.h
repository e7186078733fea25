#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace Engine {

class Window;

// What the window system tells the application, with pointer positions already in screen pixels.
struct WindowEvent {
    enum class Kind {
        Quit,       // the window was closed
        Minimized,  // hidden: the phone's pause
        Restored,   // shown again: the phone's resume
        FocusGained,
        FocusLost,
        Resized,
        Key,          // `key`, `down`
        MouseButton,  // the left button: `down`, `position`
        MouseMove,    // `position`
        Wheel,        // `position`, `delta` (up is positive)
        Touch,        // `finger`, `action`, `position`
        Text,         // `text`
    };
    Kind kind = Kind::Quit;
    Key key = Key::Count;
    bool down = false;
    glm::vec2 position{0};
    float delta = 0;
    int finger = 0;
    PointerAction action = PointerAction::Down;
    std::string text;
};

// Takes every pending event of the window system, in order, and hands each to `handle`. Keys
// that the phone has no use for are left out.
class WindowEventPump {
public:
    void Poll(Window& window, const std::function<void(const WindowEvent&)>& handle);

private:
    int FingerFor(std::int64_t touchId);
    // Touch screens number their fingers freely; the phone numbers them from 0, lowest free first.
    std::map<std::int64_t, int> fingers_;
};

// Sleeps until the window system has an event, or `milliseconds` have passed.
void WaitForWindowEvent(int milliseconds);

// Turns on text input events (for input fields) or off.
void SetTextInput(bool on);

}  // namespace Engine
