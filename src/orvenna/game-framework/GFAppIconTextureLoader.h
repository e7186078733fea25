#pragma once

#include "orvenna/game-framework/IconTextureLoader.h"

namespace Orvenna::GameFramework {

// Loads the application's icon for a dialog that shows it.
class GFAppIconTextureLoader : public IconTextureLoader<> {
public:
    static constexpr const char* IconTextureAddressDefault = "System/Textures/AppIcon";

    GFAppIconTextureLoader() : IconTextureLoader(IconTextureAddressDefault) {}
};

}  // namespace Orvenna::GameFramework
