#pragma once

#include "app/common/debug/DebugEventDispatcher.h"
#include "engine/scene/Component.h"

namespace App::Common::Debug {

// A scene component that hears the debug page's events, in debug builds only: it subscribes
// when it wakes, for its lifetime. A subclass that overrides Awake calls this one.
class DebugEvent : public Engine::Component {
public:
    void Awake() override;
    virtual void OnReceivedEvent(DebugEventType type) = 0;

protected:
    DebugEventType eventType_ = DebugEventType::NONE;
};

}  // namespace App::Common::Debug
