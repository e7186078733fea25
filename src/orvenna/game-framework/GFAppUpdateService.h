#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/reactive/Observable.h"
#include "orvenna/base/Service.h"

namespace Orvenna::GameFramework {

// Holds every game-framework scene transition back while a forced-update check runs, and runs a
// check at the title set-up and whenever a new minimum version arrives. Off in debug builds: the
// gate never closes. Main loop only.
//
// A check first waits until no transition scene is loaded and only then closes the gate, so a
// transition that is already running never waits for a check that waits for it. Overlapping
// checks keep the gate closed until the last of them has ended.
class GFAppUpdateService : public Base::Service::Service<GFAppUpdateService> {
public:
    // One comparison of the installed version with the minimum, showing the update dialog when
    // needed; it never ends once the user has been sent to the store.
    using Check = std::function<Engine::Task<>()>;

    // Replace the check and the stream of delivered minimum versions that start further checks
    // (it may replay earlier deliveries); set before InitializeAppUpdateAsync. By default the
    // check shows the update dialog for the remote minimum version, and the stream is the
    // remote configuration's.
    void SetCheck(Check check) { check_ = std::move(check); }
    void SetMinVersionChanges(Engine::Observable<std::string> changes) {
        minVersionChanges_ = std::move(changes);
    }

    // Once, at the title set-up: awaits the first check (and fails with it), then starts a check
    // for each delivered minimum version without awaiting it; their failures go to the engine's
    // unobserved-exception report.
    Engine::Task<> InitializeAppUpdateAsync();
    // Completes once no check holds the gate.
    Engine::Task<> WaitIfAppUpdateRequiredAsync();
    bool IsGateClosed() const { return pendingChecks_ > 0; }
    // Some loaded scene has a root object with a transition script.
    static bool TransitionSceneExists();

private:
    Engine::Task<> ShowAppUpdateDialogIfNeededAsync();

    Check check_;
    std::optional<Engine::Observable<std::string>> minVersionChanges_;
    Engine::Subscription minVersionSubscription_;
    std::optional<Engine::TaskCompletionSource<>> gate_;
    int pendingChecks_ = 0;
};

}  // namespace Orvenna::GameFramework
