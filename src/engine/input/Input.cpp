/*
 * Collects input as it arrives and applies it in one go at the start of a frame. The Queue methods
 * only store events; BeginFrame clears what lasted one frame, runs due delayed actions and passes
 * the queue through Apply, which updates touches, keys, scroll and text. Pointer events that Apply
 * accepts go to frameEvents_, and EventSystem::Process runs right after. Held keys and unfinished
 * touches carry over to the next frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/input/EventSystem.h"
#include "engine/scene/Runtime.h"

namespace Engine {

Input& Input::Current() {
    Runtime& runtime = Runtime::Current();
    // Returning early for an existing Input keeps the step below from being added twice, which
    // would begin each frame two times.
    if (Input* input = runtime.FindStatic<Input>()) return *input;
    Input& input = runtime.Static<Input>();
    // Input first, then pointer events through the event system, in every frame.
    runtime.Scheduler().AddStep(Phase::Input, [&runtime] {
        if (Input* current = runtime.FindStatic<Input>()) {
            current->BeginFrame(runtime.GetTime().unscaledTime);
            EventSystem::Current().Process(*current);
        }
        return true;
    });
    return input;
}

Input::Input() = default;

void Input::QueuePointer(int finger, PointerAction action, glm::vec2 position) {
    Queued event{Queued::Pointer};
    event.pointer = {finger, action, position};
    queue_.push_back(std::move(event));
}

void Input::QueueKey(Key key, bool down) {
    Queued event{Queued::KeyChange};
    event.key = key;
    event.down = down;
    queue_.push_back(std::move(event));
}

void Input::QueueScroll(glm::vec2 position, float delta) {
    Queued event{Queued::Scroll};
    event.pointer.position = position;
    event.delta = delta;
    queue_.push_back(std::move(event));
}

void Input::QueueText(std::string utf8) {
    Queued event{Queued::Text};
    event.text = std::move(utf8);
    queue_.push_back(std::move(event));
}

void Input::QueueBack() {
    queue_.push_back(Queued{Queued::Back});
}

// Counts BeginFrame calls: 0, or less, runs at the next one, and 2 runs at the third.
void Input::QueueLater(int frames, std::function<void(Input&)> action) {
    later_.emplace_back(frames < 0 ? 0 : frames, std::move(action));
}

// Sees only applied touches: a press still in the queue does not occupy its finger, so two calls
// before the next frame give the same number.
int Input::LowestFreeFinger() const {
    for (int finger = 0;; ++finger) {
        if (!IsFingerDown(finger)) return finger;
    }
}

bool Input::IsFingerDown(int finger) const {
    return std::any_of(touches_.begin(), touches_.end(), [finger](const Touch& t) {
        return t.fingerId == finger && t.phase != TouchPhase::Ended &&
               t.phase != TouchPhase::Canceled;
    });
}

// Also finds fingers that ended this frame, so callers must check the phase.
Touch* Input::FindTouch(int finger) {
    for (auto& touch : touches_) {
        if (touch.fingerId == finger) return &touch;
    }
    return nullptr;
}

void Input::BeginFrame(double unscaledTime) {
    // Last frame's ended fingers go; the rest stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Touches that began last frame become Stationary as well, so Began lasts for one frame.
    for (auto& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {0, 0};
    }
    std::fill(std::begin(pressed_), std::end(pressed_), false);
    std::fill(std::begin(released_), std::end(released_), false);
    frameEvents_.clear();
    backPressed_ = false;
    scrollDelta_ = 0;
    text_.clear();

    // Due steps of gestures queue their events ahead of what is already waiting.
    for (std::size_t i = 0; i < later_.size();) {
        if (later_[i].first-- <= 0) {
            // Moved out and erased before the call, since the action may call QueueLater and make
            // later_ reallocate. The index stays, as the next entry has slid into its place. An
            // action added with 0 frames still runs in this loop.
            auto action = std::move(later_[i].second);
            later_.erase(later_.begin() + static_cast<std::ptrdiff_t>(i));
            action(*this);
        } else {
            ++i;
        }
    }
    // applying_ was emptied last frame, so the swap leaves queue_ empty while both vectors keep
    // their capacity.
    applying_.swap(queue_);
    for (const auto& event : applying_) Apply(event, unscaledTime);
    applying_.clear();
}

void Input::Apply(const Queued& event, double now) {
    switch (event.kind) {
        case Queued::Pointer: {
            const PointerEvent& p = event.pointer;
            Touch* touch = FindTouch(p.finger);
            if (p.action == PointerAction::Down) {
                if (touch && touch->phase != TouchPhase::Ended &&
                    touch->phase != TouchPhase::Canceled) {
                    return;  // already down: a repeated press is ignored
                }
                // A finger that lifts and presses again within one frame reuses its entry, so
                // touches_ never holds two for the same finger.
                if (touch)
                    *touch = {};
                else
                    touch = &touches_.emplace_back();
                *touch = {p.finger, TouchPhase::Began, p.position, {0, 0}, p.position, now};
            } else {
                if (!touch || touch->phase == TouchPhase::Ended ||
                    touch->phase == TouchPhase::Canceled) {
                    return;  // a finger that is not down cannot move or lift
                }
                // Summed over the frame: moving from x 10 to 14 and then to 20 gives a delta of
                // 10.
                touch->deltaPosition += p.position - touch->position;
                touch->position = p.position;
                if (p.action == PointerAction::Move) {
                    // A finger that presses and moves in the same frame stays Began, so the press
                    // is not lost to readers.
                    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
                } else {
                    touch->phase =
                        p.action == PointerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                }
            }
            // Reached only by events that passed the checks above; ignored ones are not passed on.
            frameEvents_.push_back(p);
            break;
        }
        case Queued::KeyChange: {
            const int k = Index(event.key);
            // Flags are set only on a change, so key repeat does not press again. Down and up in
            // one frame set both flags and leave the key not held.
            if (event.down && !held_[k]) pressed_[k] = true;
            if (!event.down && held_[k]) released_[k] = true;
            held_[k] = event.down;
            break;
        }
        case Queued::Scroll:
            // Several scrolls in a frame add up, and the last one's position stands for them all.
            scrollDelta_ += event.delta;
            scrollPosition_ = event.pointer.position;
            break;
        case Queued::Text: text_ += event.text; break;
        case Queued::Back: backPressed_ = true; break;
    }
}

}  // namespace Engine
