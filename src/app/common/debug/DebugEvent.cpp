/*
 * Connects scene components to the debug-event channel: Awake subscribes, and each event then goes
 * to the subclass's OnReceivedEvent.
 */
#include "app/common/debug/DebugEvent.h"

#include "app/common/Debug.h"
#include "engine/scene/Runtime.h"

namespace App::Common::Debug {

DebugEventDispatcher& DebugEventDispatcher::Instance() {
    return Engine::Runtime::Current().Static<DebugEventDispatcher>();
}

void DebugEvent::Awake() {
    if (!App::Debug::isDebugBuild()) return;
    DebugEventDispatcher::Instance()
        .OnReceivedEventAsObservable()
        .Subscribe([this](DebugEventType type) { OnReceivedEvent(type); })
        .AddTo(*this);
}

}  // namespace App::Common::Debug
