#pragma once

#include <memory>

#include "engine/core/TitleSettings.h"

namespace Engine {

// The run's title settings (assets/settings.json). Whoever starts a run installs them; the layers
// above read their `...Settings` values through here. Throws InvalidOperationException when none
// are installed.
const TitleSettings& RunTitleSettings();
bool HasRunTitleSettings();
void InstallRunTitleSettings(std::unique_ptr<TitleSettings> settings);

}  // namespace Engine
