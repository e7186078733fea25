#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {

enum class PointerAction { Down, Move, Up, Cancel };

// One finger's change, in screen pixels (1080 wide, origin bottom left).
struct PointerEvent {
    int finger = 0;
    PointerAction action = PointerAction::Down;
    glm::vec2 position{0};
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A finger as polling code sees it in this frame.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    glm::vec2 startPosition{0};
    double startTime = 0;  // unscaled seconds
};

// The keys the desktop maps onto the phone.
enum class Key { Escape, Enter, Space, Left, Right, Up, Down, A, D, W, S, F1, Backspace, Count };

// The device's input for one run. The platform, or the test driver, queues events at any time;
// they take effect at the next frame's Input phase, in the order they came. Polling code reads
// the frame's touches and keys; the event system reads the frame's pointer events.
class Input {
public:
    // The run's input, made (and hooked into the frame) on first use.
    static Input& Current();
    Input();

    void QueuePointer(int finger, PointerAction action, glm::vec2 position);
    void QueueKey(Key key, bool down);
    void QueueScroll(glm::vec2 position, float delta);
    void QueueText(std::string utf8);
    // The phone's back key (Escape on the desktop).
    void QueueBack();
    // Runs `action` at the Input phase `frames` frames from the next one (0: the next frame).
    // Gestures made of several steps (a flick, a two-finger double tap) are built from these.
    void QueueLater(int frames, std::function<void(Input&)> action);

    // Finger numbers for a mouse or pen: the lowest one not held down.
    int LowestFreeFinger() const;
    bool IsFingerDown(int finger) const;

    std::span<const Touch> Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    std::span<const PointerEvent> PointerEvents() const { return frameEvents_; }
    bool GetKey(Key key) const { return held_[Index(key)]; }
    bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
    bool GetKeyUp(Key key) const { return released_[Index(key)]; }
    bool BackPressed() const { return backPressed_; }
    float ScrollDelta() const { return scrollDelta_; }
    glm::vec2 ScrollPosition() const { return scrollPosition_; }
    const std::string& TextTyped() const { return text_; }

    // Applies the queue; the runtime's Input phase calls it.
    void BeginFrame(double unscaledTime);

private:
    struct Queued {
        enum Kind { Pointer, KeyChange, Scroll, Text, Back } kind;
        PointerEvent pointer;
        Key key = Key::Escape;
        bool down = false;
        float delta = 0;
        std::string text;
    };
    static int Index(Key key) { return static_cast<int>(key); }
    void Apply(const Queued& event, double now);
    Touch* FindTouch(int finger);

    std::vector<Queued> queue_;
    std::vector<Queued> applying_;
    std::vector<std::pair<int, std::function<void(Input&)>>> later_;
    std::vector<Touch> touches_;
    std::vector<PointerEvent> frameEvents_;
    bool held_[static_cast<int>(Key::Count)] = {};
    bool pressed_[static_cast<int>(Key::Count)] = {};
    bool released_[static_cast<int>(Key::Count)] = {};
    bool backPressed_ = false;
    float scrollDelta_ = 0;
    glm::vec2 scrollPosition_{0};
    std::string text_;
};

}  // namespace Engine
