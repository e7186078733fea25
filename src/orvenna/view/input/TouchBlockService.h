#pragma once

#include "engine/scene/Handle.h"
#include "orvenna/base/Service.h"
#include "orvenna/view/input/TouchBlocker.h"

namespace Orvenna::View::Input {

// Swallows every touch on the screen for a while, with nested requests counted. The local
// blocker belongs to the scene that was active when it was made and goes with it, count and all;
// the global one lives under the service's persistent object.
class TouchBlockService : public Base::Service::SceneObjectService<TouchBlockService> {
public:
    void BlockLocal();
    void UnblockLocal();
    void BlockGlobal();
    void UnblockGlobal();
    bool IsLocalBlocking() const;
    bool IsGlobalBlocking() const;

    TouchBlocker* LocalBlocker() const { return localBlocker_.Get(); }
    TouchBlocker* GlobalBlocker() const { return globalBlocker_.Get(); }

private:
    TouchBlocker& CreateBlocker(const char* name, Engine::Transform* parent,
                                Engine::Handle<TouchBlocker>& slot);

    Engine::Handle<TouchBlocker> localBlocker_;
    Engine::Handle<TouchBlocker> globalBlocker_;
};

}  // namespace Orvenna::View::Input
