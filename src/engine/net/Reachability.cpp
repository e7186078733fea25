/*
 * Keeps the run's online flag, stored before the change is emitted so that listeners read the new
 * value.
 */
#include "engine/net/Reachability.h"

#include "engine/scene/Runtime.h"

namespace Engine {

Reachability& Reachability::Current() {
    return Runtime::Current().Static<Reachability>();
}

void Reachability::SetOnline(bool online) {
    if (online == online_) return;
    online_ = online;
    changed_.Emit(online);
}

}  // namespace Engine
