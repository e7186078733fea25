/*
 * Registers the ad-free row as a component; its class is defined inline.
 */
#include "orvenna/game-framework/presets/AdFreeContent.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::AdFreeContent);
