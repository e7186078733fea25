#include "orvenna/base/Debug.h"

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"

namespace Orvenna {

// The engine's own flag: one switch for the whole run.
bool Debug::isDebugBuild() {
    Engine::Runtime* runtime = Engine::Runtime::CurrentOrNull();
    return runtime && runtime->IsDevelopmentBuild();
}

void Debug::SetDebugBuild(bool debugBuild) {
    Engine::Runtime::Current().SetDevelopmentBuild(debugBuild);
}

}  // namespace Orvenna
