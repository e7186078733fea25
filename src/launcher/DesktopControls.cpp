/*
 * Turns keyboard and mouse into the touches a phone would send. The handlers queue events on the
 * current Input, and the later steps of a gesture are set for following frames so that they do not
 * fall together. stickFinger_ and mouseFinger_ hold the finger in use and go back to -1 on
 * release, which is how a release tells whether it has a press to end.
 */
#include "launcher/DesktopControls.h"

#include "engine/scene/Runtime.h"
#include "launcher/SceneQuery.h"

namespace Launcher {

using Engine::Input;
using Engine::Key;
using Engine::PointerAction;

void DesktopControls::OnKey(Key key, bool down) {
    Input& input = Input::Current();
    input.QueueKey(key, down);
    switch (key) {
        case Key::Left:
        case Key::A: Stick(key, down, {-1, 0}); break;
        case Key::Right:
        case Key::D: Stick(key, down, {1, 0}); break;
        case Key::Up:
        case Key::W:
        case Key::Space: Stick(key, down, {0, 1}); break;
        case Key::Down:
        case Key::S:
            if (down) Tap(kStickCentre);
            break;
        case Key::Enter:
            if (down) {
                if (const auto start = FindTappable("StartButton")) Tap(*start);
            }
            break;
        case Key::Escape:
            if (down) input.QueueBack();
            break;
        case Key::F1:
            if (!down) break;
            // Two fingers, down and up twice, a few frames apart.
            for (int round = 0; round < 2; ++round) {
                // The fingers go down at 0 and 6 and lift at 2 and 8.
                const int at = round * 6;
                input.QueueLater(at, [](Input& in) {
                    in.QueuePointer(8, PointerAction::Down, {440, 960});
                    in.QueuePointer(9, PointerAction::Down, {640, 960});
                });
                input.QueueLater(at + 2, [](Input& in) {
                    in.QueuePointer(8, PointerAction::Up, {440, 960});
                    in.QueuePointer(9, PointerAction::Up, {640, 960});
                });
            }
            break;
        default: break;
    }
}

void DesktopControls::Stick(Key key, bool down, glm::vec2 direction) {
    Input& input = Input::Current();
    if (down) {
        if (stickFinger_ >= 0) return;  // one stick at a time; a second key waits
        stickFinger_ = input.LowestFreeFinger();
        // Keeps the stick off the mouse's number: with the mouse on 0 and 0 offered, it takes 1.
        if (stickFinger_ == mouseFinger_) stickFinger_ = mouseFinger_ + 1;
        stickKey_ = key;
        stickDownFrame_ = Engine::Runtime::Current().GetTime().frameCount;
        stickAt_ = kStickCentre + direction * kSweep;
        // Copies for the lambda, which runs a frame later, when the members may have changed.
        const int finger = stickFinger_;
        const glm::vec2 to = stickAt_;
        input.QueuePointer(finger, PointerAction::Down, kStickCentre);
        input.QueueLater(
            1, [finger, to](Input& in) { in.QueuePointer(finger, PointerAction::Move, to); });
        return;
    }
    // Only the key that began the gesture ends it; while Left is held, releasing D changes
    // nothing.
    if (key != stickKey_ || stickFinger_ < 0) return;
    const int finger = stickFinger_;
    const glm::vec2 at = stickAt_;
    // The finger goes down one frame after the key and sweeps the next; it lifts a frame after
    // that at the earliest, however short the press.
    const auto since = Engine::Runtime::Current().GetTime().frameCount - stickDownFrame_;
    // Released in the same frame it waits 2, one frame later 1, after that 0, so the lift never
    // overtakes the move.
    const int wait = since >= 2 ? 0 : static_cast<int>(2 - since);
    input.QueueLater(wait,
                     [finger, at](Input& in) { in.QueuePointer(finger, PointerAction::Up, at); });
    stickFinger_ = -1;
    stickKey_ = Key::Count;
}

void DesktopControls::Tap(glm::vec2 at) {
    Input& input = Input::Current();
    input.QueuePointer(kTapFinger, PointerAction::Down, at);
    input.QueueLater(1, [at](Input& in) { in.QueuePointer(kTapFinger, PointerAction::Up, at); });
}

void DesktopControls::OnMouseButton(bool down, glm::vec2 screen) {
    Input& input = Input::Current();
    if (down) {
        // A second press while the first is held is ignored, and the first release ends the touch.
        if (mouseFinger_ >= 0) return;
        mouseFinger_ = input.LowestFreeFinger();
        input.QueuePointer(mouseFinger_, PointerAction::Down, screen);
    } else if (mouseFinger_ >= 0) {
        input.QueuePointer(mouseFinger_, PointerAction::Up, screen);
        mouseFinger_ = -1;
    }
}

void DesktopControls::OnMouseMove(glm::vec2 screen) {
    // Without a button held there is no finger to move, so hovering sends nothing.
    if (mouseFinger_ >= 0) Input::Current().QueuePointer(mouseFinger_, PointerAction::Move, screen);
}

void DesktopControls::OnWheel(glm::vec2 screen, float delta) {
    Input::Current().QueueScroll(screen, delta);
}

}  // namespace Launcher
