#pragma once

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/ui/Button.h"
#include "orvenna/view/ui/Dialog.h"

namespace Orvenna::GameFramework {

// Blocks play while the device is offline: shown again after every close until a close finds
// the network reachable, which destroys it. OK, the back key and a touch outside close it.
// Reachability is read on entry and after each close, not while the dialog is up.
class NetworkErrorDialog : public View::UI::Dialog {
public:
    static bool IsConnected();

    // True when the network is reachable at the end. Ends early, with the reachability then,
    // when `ct` is cancelled or the dialog is destroyed; a dialog that finds the device online on
    // entry is destroyed unseen.
    Engine::Task<bool> ShowWhileOfflineAsync(Engine::CancellationToken ct = {});
    Engine::Task<bool> ShowWhileOffline(Engine::CancellationToken ct = {});
    // Closes, then destroys the dialog when the device is online again. Returns at once.
    void Close() override;

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;

    Engine::Handle<Engine::Button> okButton;

private:
    Engine::Task<> CloseAndDestroyIfOnline();
};

}  // namespace Orvenna::GameFramework
