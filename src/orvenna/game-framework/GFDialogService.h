#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/scene/Handle.h"
#include "orvenna/base/Service.h"

namespace Orvenna::View::UI {
class Dialog;
}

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
    // The terms of use, when the title's agreement settings ask for them.
    Engine::Task<> ShowTermOfUseDialogIfNeededAsync();
    // The user settings dialog, shown; null when one is open already or none can be loaded.
    // Completes once the dialog has started to show, not when it closes.
    Engine::Task<Engine::Handle<View::UI::Dialog>> ShowSettingDialog();
    // Completes at the next frame's update; shows nothing.
    Engine::Task<> ShowAdFreeDialog();
    // The review request; the review service decides whether anything is shown.
    Engine::Task<> ShowReviewDialogIfPossible();
    // While ads are not removed, the remote configuration blocks offline play and the device is
    // offline: the network-error dialog, shown again after each close until the device is online.
    Engine::Task<> ShowNetworkErrorDialogIfOffline();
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
