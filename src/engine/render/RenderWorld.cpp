/*
 * Looks up the shared drawing state in whichever runtime is current.
 */
#include "engine/render/RenderWorld.h"

#include "engine/scene/Runtime.h"

namespace Engine {

RenderWorld& RenderWorld::Current() {
    return Runtime::Current().Static<RenderWorld>();
}

}  // namespace Engine
