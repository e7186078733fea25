#pragma once

#include <string>

#include "engine/async/Task.h"
#include "orvenna/base/Service.h"

namespace Orvenna::GameFramework {

// The dialog flows the framework runs itself. Each looks its collaborators up when it needs
// them and catches nothing: a failing step fails the flow's task. A dialog that cannot be loaded
// (one of its class is open already, say) is no failure: the flow shows nothing. Main loop only.
class GFDialogService : public Base::Service::Service<GFDialogService> {
public:
    // The consent question when the device's country asks for it and no answer is stored; a
    // refusal given now is followed by the data-privacy notice.
    Engine::Task<> ShowGDPRDialogIfNeededAsync();
    // The data-privacy notice, when the settings footer offers the privacy settings.
    Engine::Task<> ShowDataPrivacyDialog();
    // Completes at the next frame's update; shows nothing.
    Engine::Task<> ShowAdFreeDialog();
    // The forced update, without quitting after the store: never completes when an update is
    // needed.
    Engine::Task<> ShowAppUpdateDialogIfNeededAsync(std::string minVersion);
    // Completes once the quit dialog has started to show.
    Engine::Task<> ShowAppQuitDialogAsync();
    // The texts are shown as they are, not looked up. Completes once the dialog has started to
    // show.
    Engine::Task<> ShowMessageDialogAsync(std::string title, std::string message);
};

}  // namespace Orvenna::GameFramework
