/*
 * Looks the broker up in the current runtime's statics on each call.
 */
#include "engine/reactive/MessageBroker.h"

#include "engine/scene/Runtime.h"

namespace Engine {

MessageBroker& MessageBroker::Default() {
    return Runtime::Current().Static<MessageBroker>();
}

}  // namespace Engine
