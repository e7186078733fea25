#pragma once

#include "engine/scene/Component.h"

// A marker component of the scenes; it does nothing.
class BulkChange final : public Engine::Component {};
