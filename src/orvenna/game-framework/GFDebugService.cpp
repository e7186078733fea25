/*
 * Builds the framework's debug-menu pages and opens dialogs from them. InitailzieAsync loads the
 * dialog master, makes an entry for each dialog whose name has an address in the title's table,
 * and then adds the pages whose toggles write straight to the remote-configuration and ads
 * services. Choosing a dialog entry runs ShowDialogByAddressAsync, which loads and instantiates
 * the template, ties the asset handle to the dialog's life, connects the icon and the delayed
 * destruction, and shows the dialog last.
 */
#include "orvenna/game-framework/GFDebugService.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/async/Tasks.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/reactive/Lifetime.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/AssetLoadTaskExtensions.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/firebase/FirebaseRemoteConfigService.h"
#include "orvenna/game-framework/GFAddressRegistryService.h"
#include "orvenna/game-framework/GFAdsService.h"
#include "orvenna/game-framework/GFAppIconTextureLoader.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/view/ui/DefaultDialogMaster.h"
#include "orvenna/view/ui/Dialog.h"
#include "orvenna/view/ui/DialogService.h"

namespace Orvenna::GameFramework {

using Base::DebugMenu::DebugConfigData;
using Base::DebugMenu::DebugMenuService;
using Menu = Base::DebugMenu::DebugMenu;

Engine::Task<> GFDebugService::InitailzieAsync() {
    if (isInitialized_ || isInitializing_ || !Debug::isDebugBuild()) co_return;
    // Set before the first co_await, so a second call made while the master is still loading
    // returns at once and does not add the pages twice.
    isInitializing_ = true;
    co_await AddGFRegisteredDialogMenuAsync();
    AddGFMenu();
    isInitialized_ = true;
    isInitializing_ = false;
}

Engine::Task<> GFDebugService::AddGFRegisteredDialogMenuAsync() {
    View::UI::DefaultDialogLoader* loader =
        RequireService<View::UI::DialogService>().DialogLoaderAsDefault();
    if (!loader) {
        throw Engine::InvalidOperationException(
            "The debug dialog browser needs the default dialog loader.");
    }
    // Kept for the run: the browser's entries read it whenever they are used.
    Engine::AssetHandle<View::UI::DefaultDialogMaster> handle =
        Engine::AssetStore::Current().Load<View::UI::DefaultDialogMaster>(loader->MasterAddress());
    View::UI::DefaultDialogMaster* master = co_await AssetLoadTaskExtensions::ToTask(handle);
    // Without a table only the browser page is left out; InitailzieAsync carries on and adds the
    // other pages.
    const AddressTableRegistry::Table* table = GetAddressToName();
    if (!table) co_return;
    std::vector<std::shared_ptr<Menu::IItem>> items;
    for (const auto& dialog : master->dialogs) {
        std::string address = AddressTableRegistry::FindAddressByName(*table, dialog.DialogName());
        // A dialog that the table does not name gets no entry, since there would be nothing to
        // load for it.
        if (address.empty()) continue;
        // The address is captured by value because the local string ends with this pass of the
        // loop, while the entry is used much later. The entry also keeps a pointer to this
        // service, which must therefore outlive the menu.
        items.push_back(std::make_shared<Menu::Item>(
            // A callback, not a coroutine.
            // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
            dialog.DialogName(), [this, address] { ShowDialogByAddressAsync(address).Forget(); },
            /*isAutoClosedOnCompleted=*/true));
    }
    RequireService<DebugMenuService>().AddDebugMenu(Menu(kDialogMenuName, std::move(items)));
}

void GFDebugService::AddGFMenu() {
    auto& menus = RequireService<DebugMenuService>();
    // Makes a saved toggle that passes its new state to `apply`. The callback is given the base
    // item type, but it is attached only to the ToggleItem made here, so the static_cast holds.
    // `apply` is captured by copy because the parameter is gone once this lambda returns.
    auto toggle = [](const char* name, const char* key, bool defaultValue, auto apply) {
        return std::make_shared<Menu::ToggleItem>(
            name, DebugConfigData(key, defaultValue, /*shouldSave=*/true),
            [apply](Menu::IItem& item) { apply(static_cast<Menu::ToggleItem&>(item).IsOn()); });
    };
    menus.AddDebugMenu(Menu(
        kRemoteConfigMenuName, {toggle("Use Remote Data", "use_remote_data", true, [](bool on) {
            RequireService<Firebase::RemoteConfig::FirebaseRemoteConfigService>().UseRemoteData =
                on;
        })}));
    menus.AddDebugMenu(Menu(
        kAdsMenuName, {toggle("Remove Ads", "remove_ads", false,
                              [](bool on) { RequireService<GFAdsService>().SetRemoveAds(on); }),
                       toggle("Never Ready Ads", "never_ready_ads", false,
                              [](bool on) { RequireService<GFAdsService>().SetNeverReadyAds(on); }),
                       toggle("Fail Show Ads", "fail_show_ads", false,
                              [](bool on) { RequireService<GFAdsService>().SetFailShowAds(on); }),
                       std::make_shared<Menu::Item>(
                           "Increment Conversion value",
                           [] { RequireService<GFAdsService>().IncrementConversionValue(); }),
                       std::make_shared<Menu::Item>("Check Conversion value", [] {
                           RequireService<DebugMenuService>().ShowDebugMessage(
                               std::string(DebugMenuService::DefaultMessage),
                               fmt::format("Conversion Value: {}",
                                           RequireService<GFAdsService>().GetConversionValue()));
                       })}));
}

const AddressTableRegistry::Table* GFDebugService::GetAddressToName() const {
    return AddressTableRegistry::Find(AddressTableRegistry::kAppAddressTable);
}

namespace {
// The child "Canvas" of the active scene's first root "UI", else the debug menu's canvas.
Engine::SceneObject* DialogParent() {
    if (Engine::Scene* scene = Engine::Runtime::Current().Scenes().ActiveScene()) {
        for (const auto& root : scene->RootObjects()) {
            // Only the first root named "UI" counts. If it has no "Canvas" child, the debug canvas
            // is used even when a later root of that name has one.
            if (root->Name() != "UI") continue;
            for (const auto& child : root->Children())
                if (child->Name() == "Canvas") return child.get();
            break;
        }
    }
    auto& menus = RequireService<DebugMenuService>();
    menus.ApplyCanvasSettings();
    Engine::Canvas* canvas = menus.DebugMenuCanvas();
    // Without a debug canvas the result is null, and the dialog is then instantiated with no
    // parent.
    return canvas ? &canvas->Owner() : nullptr;
}
}  // namespace

Engine::Task<> GFDebugService::ShowDialogByAddressAsync(std::string address) {
    // Taken outside the try block so that the catch block can still reach the handle and release
    // it.
    Engine::AssetHandle<Engine::Template> handle =
        Engine::AssetStore::Current().Load<Engine::Template>(address);
    View::UI::Dialog* dialog = nullptr;
    try {
        Engine::Template* loaded = co_await AssetLoadTaskExtensions::ToTask(handle);
        // Looked up after the load, because the active scene may have changed while the template
        // was loading.
        Engine::SceneObject* parent = DialogParent();
        Engine::SceneObject& instance =
            loaded->Instantiate(parent ? &parent->GetTransform() : nullptr);
        dialog = instance.GetComponent<View::UI::Dialog>();
        // The instance is destroyed before the throw because the catch block releases only the
        // handle; the object would otherwise stay in the scene.
        if (!dialog) {
            Engine::SceneObject::DestroyImmediate(instance);
            throw Engine::InvalidOperationException(
                fmt::format("The template '{}' holds no dialog on its root.", address));
        }
    } catch (...) {
        // Load failures and templates without a dialog both end here. No dialog exists to release
        // the handle later, so it is released now.
        handle.Release();
        Engine::Log::Error(fmt::format("The debug browser could not open '{}': {}", address,
                                       Engine::DescribeException(std::current_exception())));
        co_return;
    }
    // From here on the dialog's destruction releases the template, whatever destroys it. This and
    // the two subscriptions below are made before Show, so that no event raised by showing the
    // dialog is missed.
    Engine::OnDestroyAsObservable(*dialog).Subscribe([handle] { handle.Release(); }).AddTo(*dialog);
    SubscribeForAppIconTextureLoaded(*dialog);
    SubscribeForDestroyOnClosed(*dialog);
    dialog->Show();
}

void GFDebugService::SubscribeForAppIconTextureLoaded(View::UI::Dialog& dialog) {
    // A cast across the class hierarchy: it gives null for a dialog that does not implement the
    // icon interface, and such a dialog keeps its loader unchanged.
    auto* applier = dynamic_cast<View::IAppIconTextureApplier*>(&dialog);
    if (!applier) return;
    // Each dialog gets a new loader, so two open dialogs do not share one texture slot. The
    // callback below holds a reference too, because it reads the texture from the loader.
    auto loader = std::make_shared<GFAppIconTextureLoader>();
    loader->SetIconTextureAddress(
        RequireService<GFAddressRegistryService>().AppIconTextureAddress());
    dialog.SetAssetsLoader(loader);
    Engine::Handle<View::UI::Dialog> target(&dialog);
    dialog.OnAssetsLoadedAsObservable()
        .Subscribe([target, applier, loader](Engine::Unit) {
            // `applier` is a plain pointer into the dialog and is valid only as long as the dialog
            // is, so the handle is tested before it is used.
            if (target) applier->ApplyTexture(loader->IconTexture());
        })
        .AddTo(dialog);
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
void GFDebugService::SubscribeForDestroyOnClosed(View::UI::Dialog& dialog) {
    dialog.OnClosedAsObservable()
        .Subscribe([](Engine::Handle<View::UI::Dialog> closed) {
            // The inner lambda is a coroutine and captures nothing on purpose. Its parameter is
            // copied into the coroutine frame and survives the delay, whereas captures would live
            // in the temporary lambda object, which is gone after the first suspension.
            [](Engine::Handle<View::UI::Dialog> target) -> Engine::Task<> {
                co_await Engine::Tasks::Delay(kDestroyDelay);
                // The dialog may have been destroyed by something else during the 0.3 s, for
                // instance with its scene, so the handle is tested again after the delay.
                if (target) Engine::SceneObject::Destroy(target->Owner());
            }(closed)
                                                               .Forget();
        })
        .AddTo(dialog);
}

}  // namespace Orvenna::GameFramework
