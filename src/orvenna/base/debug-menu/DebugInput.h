#pragma once

#include <functional>

namespace Orvenna::Base::DebugMenu {

// Recognises the two-finger double tap that opens the debug menu, from the raw touch count: two
// fingers down, all up, two down again, all up, within GestureGraceTime of scaled frame time
// counted from the frame after the first press. Exactly two touches make a press; one finger
// lifted first just waits.
class DebugInput {
public:
    static constexpr int TouchCount = 2;
    // Seconds.
    static constexpr float GestureGraceTime = 0.3f;

    enum class TouchPhase { None = 0, FirstDown = 1, FirstUp = 2, SecondDown = 3 };

    // One step: `touches` on the screen now, `frameSeconds` the frame's scaled time. Runs
    // `onGesture` when the gesture completes.
    void Step(int touches, float frameSeconds, const std::function<void()>& onGesture);

    TouchPhase Phase() const { return touchPhase_; }
    float Seconds() const { return seconds_; }

private:
    // Adds the frame's time; true (and back to None) when the gesture has expired.
    bool AdvanceExpired(float frameSeconds);
    void Reset();

    TouchPhase touchPhase_ = TouchPhase::None;
    float seconds_ = 0;
};

}  // namespace Orvenna::Base::DebugMenu
