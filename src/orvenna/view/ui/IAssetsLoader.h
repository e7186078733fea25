#pragma once

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"

namespace Orvenna::View {

// Assets that a dialog needs before it shows (a texture, say): loaded at its first show and
// released when it is destroyed.
class IAssetsLoader {
public:
    virtual ~IAssetsLoader() = default;
    virtual Engine::Task<> LoadAssetsAsync(Engine::CancellationToken token) = 0;
    virtual void UnlaodAssets() = 0;
};

}  // namespace Orvenna::View
