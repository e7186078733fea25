#pragma once

#include <memory>

#include "engine/core/Preferences.h"

namespace Engine {

// The run's preference store. Whoever starts a run (the launcher, a test) installs it; the layers
// above read and write it through here. Throws InvalidOperationException when none is installed.
Preferences& RunPreferences();
bool HasRunPreferences();
void InstallRunPreferences(std::unique_ptr<Preferences> preferences);

}  // namespace Engine
