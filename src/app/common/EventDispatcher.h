#pragma once

#include <memory>

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"

namespace App::Common {

enum class EventType : int {
    GOAL_JUMP_START = 0,
    GOAL_JUMP_END = 1,
    GOAL_JUMP_DISTANCE_CHANGED = 2
};

// Base of the game's own events; subscribers tell them apart by their type.
class CommonEvent {
public:
    virtual ~CommonEvent() = default;
    EventType GetEventType() const { return eventType_; }

protected:
    explicit CommonEvent(EventType type) : eventType_(type) {}

private:
    EventType eventType_;
};

// The player's car left the goal line and flies.
class GoalJumpStartEvent final : public CommonEvent {
public:
    GoalJumpStartEvent() : CommonEvent(EventType::GOAL_JUMP_START) {}
};

// The player's car landed; Point() is the landing's score (0 off the panels).
class GoalJumpEndEvent final : public CommonEvent {
public:
    GoalJumpEndEvent() : CommonEvent(EventType::GOAL_JUMP_END) {}
    int Point() const { return point_; }
    void SetPoint(int point) { point_ = point; }

private:
    int point_ = 0;
};

class GoalJumpDistanceChangedEvent final : public CommonEvent {
public:
    GoalJumpDistanceChangedEvent() : CommonEvent(EventType::GOAL_JUMP_DISTANCE_CHANGED) {}
    float Distance() const { return distance_; }
    void SetDistance(float distance) { distance_ = distance; }

private:
    float distance_ = 0;
};

// The game's event channel: one per run, made on first use. Events reach every current
// subscriber synchronously, in subscription order.
class EventDispatcher {
public:
    static EventDispatcher& Instance();

    void CallEvent(std::shared_ptr<const CommonEvent> event);
    Engine::Observable<std::shared_ptr<const CommonEvent>> OnCalledEventAsObservable() const;

private:
    Engine::Subject<std::shared_ptr<const CommonEvent>> onCalledEvent_;
};

}  // namespace App::Common
