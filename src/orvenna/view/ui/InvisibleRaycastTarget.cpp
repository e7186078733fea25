/*
 * Registers the graphic, so that the engine's component registry knows it.
 */
#include "orvenna/view/ui/InvisibleRaycastTarget.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::InvisibleRaycastTarget);
