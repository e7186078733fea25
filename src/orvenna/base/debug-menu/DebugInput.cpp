/*
 * Runs the gesture as a state machine that moves at most one phase per Step, so each press and
 * release must be seen in a call of its own. One clock spans all phases after the first press.
 */
#include "orvenna/base/debug-menu/DebugInput.h"

namespace Orvenna::Base::DebugMenu {

void DebugInput::Step(int touches, float frameSeconds, const std::function<void()>& onGesture) {
    switch (touchPhase_) {
        case TouchPhase::None:
            if (touches == TouchCount) touchPhase_ = TouchPhase::FirstDown;
            break;
        case TouchPhase::FirstDown:
            // Time is checked before touches: with steps of 0.125 s the sum reaches 0.375 on the
            // third, which resets even if the fingers lift then.
            if (AdvanceExpired(frameSeconds)) break;
            if (touches == 0) touchPhase_ = TouchPhase::FirstUp;
            break;
        case TouchPhase::FirstUp:
            if (AdvanceExpired(frameSeconds)) break;
            if (touches == TouchCount) touchPhase_ = TouchPhase::SecondDown;
            break;
        case TouchPhase::SecondDown:
            if (AdvanceExpired(frameSeconds)) break;
            if (touches == 0) {
                // The callback runs before Reset, so Phase() still reads SecondDown inside it.
                if (onGesture) onGesture();
                Reset();
            }
            break;
    }
}

bool DebugInput::AdvanceExpired(float frameSeconds) {
    seconds_ += frameSeconds;
    if (seconds_ < GestureGraceTime) return false;
    Reset();
    return true;
}

void DebugInput::Reset() {
    touchPhase_ = TouchPhase::None;
    seconds_ = 0;
}

}  // namespace Orvenna::Base::DebugMenu
