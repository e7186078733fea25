#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace Launcher {

// The keyboard as a phone's touch screen. Each key makes the touch a finger would:
//   Left or A, Right or D, Up or W or Space: a finger goes down low in the middle of the screen,
//     sweeps 160 pixels that way in one frame and stays down until the key is released: a flick on
//     release, and a held stick meanwhile;
//   Down or S: a tap in the middle of the screen;
//   Enter: a tap on the object named StartButton, when one is showing;
//   Escape: the back key;  F1: a two-finger double tap.
// The mouse's left button is a finger too: the lowest one not down.
class DesktopControls {
public:
    void OnKey(Engine::Key key, bool down);
    void OnMouseButton(bool down, glm::vec2 screen);
    void OnMouseMove(glm::vec2 screen);
    void OnWheel(glm::vec2 screen, float delta);

    // Where the keys' finger goes down, in screen pixels.
    static constexpr glm::vec2 kStickCentre{540, 700};
    static constexpr float kSweep = 160;
    // Fingers the keys use, kept apart from the mouse's.
    static constexpr int kTapFinger = 7;

private:
    void Stick(Engine::Key key, bool down, glm::vec2 direction);
    void Tap(glm::vec2 at);

    int mouseFinger_ = -1;
    int stickFinger_ = -1;
    Engine::Key stickKey_ = Engine::Key::Count;
    glm::vec2 stickAt_{0};
    std::int64_t stickDownFrame_ = 0;
};

}  // namespace Launcher
