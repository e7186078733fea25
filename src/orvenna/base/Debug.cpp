#include "orvenna/base/Debug.h"

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"

namespace Orvenna {

namespace {
struct DebugBuildFlag {
    bool value = false;
    bool read = false;
};
}  // namespace

bool Debug::isDebugBuild() {
    Engine::Runtime* runtime = Engine::Runtime::CurrentOrNull();
    if (!runtime) return false;
    DebugBuildFlag& flag = runtime->Static<DebugBuildFlag>();
    flag.read = true;
    return flag.value;
}

void Debug::SetDebugBuild(bool debugBuild) {
    DebugBuildFlag& flag = Engine::Runtime::Current().Static<DebugBuildFlag>();
    if (flag.read && flag.value != debugBuild)
        throw Engine::InvalidOperationException("The debug-build flag is fixed once it was read.");
    flag.value = debugBuild;
}

}  // namespace Orvenna
