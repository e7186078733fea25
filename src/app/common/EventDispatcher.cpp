/*
 * Passes game events from CallEvent through one subject to the subscribers of its observable. The
 * dispatcher belongs to the current Runtime, and the subscribers share one const event object.
 */
#include "app/common/EventDispatcher.h"

#include "engine/scene/Runtime.h"

namespace App::Common {

EventDispatcher& EventDispatcher::Instance() {
    return Engine::Runtime::Current().Static<EventDispatcher>();
}

void EventDispatcher::CallEvent(std::shared_ptr<const CommonEvent> event) {
    onCalledEvent_.OnNext(event);
}

Engine::Observable<std::shared_ptr<const CommonEvent>> EventDispatcher::OnCalledEventAsObservable()
    const {
    return onCalledEvent_.AsObservable();
}

}  // namespace App::Common
