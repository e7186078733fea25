#pragma once

#include <string>

#include "engine/async/Task.h"
#include "orvenna/base/Service.h"

namespace Orvenna::GameFramework {

// Brings the application up in two calls. The first scene awaits SetupAppBootstrapAsync once:
// exception handling, crash reporting (armed, started with the consent state), tweens, the save
// loader, audio with every clip, scenes, dialogs, texts, sprite atlases, asset addresses, remote
// configuration (fetched on its own) and the debug pages. The title scene then awaits
// SetupAppTitleAsync once: the debug error handler where it applies, the framework's atlases,
// notifications, consent and terms, analytics, house ads, ads and, last, the forced-update
// check, which never completes while an update is required. Each step runs to its end before
// the next; nothing is caught, so a failing step ends the set-up there. No state of its own.
class GFSetupService : public Base::Service::Service<GFSetupService> {
public:
    Engine::Task<> SetupAppBootstrapAsync();
    // `applicationIdentifier` is not read. Completes with true once every step has run.
    Engine::Task<bool> SetupAppTitleAsync(std::string applicationIdentifier,
                                          bool useGFOVExceptionHandler);
};

}  // namespace Orvenna::GameFramework
