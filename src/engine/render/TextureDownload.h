#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/CancellationToken.h"

namespace Engine {

class Texture;

// Fetches a picture over http or https and makes a texture of it, without blocking a frame.
// `done` runs once on a later frame: with the texture, or with null and the failure (a network
// error, a server's error status, a picture that does not decode, each a LoadException naming
// the address). Nothing runs when the token is cancelled or the run ends first.
void DownloadTexture(std::string url,
                     std::function<void(std::shared_ptr<Texture>, std::exception_ptr)> done,
                     CancellationToken token = {});

}  // namespace Engine
