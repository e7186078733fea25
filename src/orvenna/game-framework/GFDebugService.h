#pragma once

#include <string>

#include "engine/async/Task.h"
#include "orvenna/base/Service.h"
#include "orvenna/game-framework/AddressTableRegistry.h"

namespace Orvenna::View::UI {
class Dialog;
}

namespace Orvenna::GameFramework {

// The framework's pages of the debug menu: a browser that opens every dialog of the master
// straight from its asset address, the remote-configuration switch, and the ads switches. Built
// once, in debug builds only. Main loop only.
class GFDebugService : public Base::Service::Service<GFDebugService> {
public:
    static constexpr const char* kDialogMenuName = "GF Dialog (Registered)";
    static constexpr const char* kRemoteConfigMenuName = "[GF] RemoteConfig";
    static constexpr const char* kAdsMenuName = "[GF] Ads";
    // Seconds between a browsed dialog's closing and its destruction.
    static constexpr double kDestroyDelay = 0.3;

    // Builds the pages; nothing outside debug builds, when built, or while building. A failure
    // (no default dialog loader, a master that does not load) faults the task and leaves the
    // service marked as building, so later calls do nothing.
    Engine::Task<> InitailzieAsync();
    Engine::Task<> AddGFRegisteredDialogMenuAsync();
    void AddGFMenu();
    // The title's address table; null when it registered none.
    const AddressTableRegistry::Table* GetAddressToName() const;
    // Makes the template at `address` under the scene's UI canvas (the debug canvas when there is
    // none), shows its dialog (with the application's icon when it shows one) and destroys it
    // shortly after it closes. A template that does not load or holds no dialog is logged and ends
    // the task quietly.
    Engine::Task<> ShowDialogByAddressAsync(std::string address);

    bool IsInitializing() const { return isInitializing_; }
    bool IsInitialized() const { return isInitialized_; }

private:
    // Gives a dialog that shows the application's icon its own icon loader, and the icon once
    // the dialog's assets are loaded.
    static void SubscribeForAppIconTextureLoaded(View::UI::Dialog& dialog);
    static void SubscribeForDestroyOnClosed(View::UI::Dialog& dialog);

    bool isInitializing_ = false;
    bool isInitialized_ = false;
};

}  // namespace Orvenna::GameFramework
