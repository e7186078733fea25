/*
 * Registers the marker component with the engine and holds no other code.
 */
#include "app/common/helpers/BulkChange.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BulkChange);
