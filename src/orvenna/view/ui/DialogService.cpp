/*
 * Turns a class name into a live dialog: the name is looked up in the master, its template is
 * loaded and instantiated under the scene's dialog handler, and the handler sets the dialog up.
 * Two name sets shared by loads and destroy callbacks keep a class to one instance, and the
 * template's handle is held until that instance is destroyed. The service on top only forwards to
 * a replaceable loader.
 */
#include "orvenna/view/ui/DialogService.h"

#include <fmt/format.h>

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
#include "orvenna/view/ui/DefaultDialogHandler.h"
#include "orvenna/view/ui/DialogBase.h"

namespace Orvenna::View::UI {

namespace {
// Removes a name from a set when it goes out of scope, unless kept.
template <class State>
struct PendingName {
    // Owning a share of the state keeps the set alive until the name has been erased.
    std::shared_ptr<State> state;
    std::string name;
    ~PendingName() { state->loading.erase(name); }
};

// The component of the instance whose class has that short name.
DialogBase* FindDialog(Engine::SceneObject& instance, std::string_view name) {
    for (const auto& component : instance.Components()) {
        auto* dialog = dynamic_cast<DialogBase*>(component.get());
        // The runtime class must match exactly: a component of a class derived from the requested
        // one has another short name and is passed over.
        if (dialog && DialogService::ShortName(Engine::TypeName(typeid(*dialog))) == name)
            return dialog;
    }
    return nullptr;
}
}  // namespace

DefaultDialogLoader::DefaultDialogLoader() = default;

DefaultDialogLoader::~DefaultDialogLoader() {
    masterHandle_.Release();
}

Engine::Task<Engine::Handle<DialogBase>> DefaultDialogLoader::LoadDialogAsync(
    std::string dialogName, Engine::Scene* scene, Engine::CancellationToken token) {
    std::shared_ptr<State> state = state_;
    // Nothing is awaited between this check and the insert below, so two overlapping loads of one
    // class cannot both get through. Cancellation is tested before the insert, when there is
    // nothing to undo yet.
    if (state->loaded.contains(dialogName) || state->loading.contains(dialogName))
        co_return Engine::Handle<DialogBase>();
    token.ThrowIfCancellationRequested();
    state->loading.insert(dialogName);
    // Held by the frame: the name leaves `loading` however the load ends.
    PendingName<State> pending{state, dialogName};

    // If this throws, `master_` stays null, and the next load reads the master again.
    if (!master_) master_ = co_await LoadDialogMasterAsync(token);
    const auto entry = master_->Dialogs().find(dialogName);
    if (entry == master_->Dialogs().end()) co_return Engine::Handle<DialogBase>();
    // The scene may go away during the waits below, so the handler is kept as a handle and tested
    // again after them.
    Engine::Handle<DefaultDialogHandler> handler(GetOrCreateDialogHandler(scene));
    if (!handler) co_return Engine::Handle<DialogBase>();
    co_await Engine::Tasks::WaitWhile([handler] { return handler && handler->IsAnimating(); },
                                      Engine::Phase::Update, token);
    const std::string address = entry->second->AssetRef().Address();
    Engine::AssetHandle<Engine::Template> templateHandle =
        Engine::AssetStore::Current().Load<Engine::Template>(address);
    Engine::Template* loadedTemplate = nullptr;
    std::exception_ptr failure;
    try {
        loadedTemplate = co_await AssetLoadTaskExtensions::ToTask(templateHandle);
    } catch (...) {
        failure = std::current_exception();
    }
    // A handler lost while the template was loading gives no parent: the load then ends empty,
    // with nothing logged unless the template failed too.
    Engine::SceneObject* parent = handler ? handler->GetDialogParentForInstantiate() : nullptr;
    Engine::SceneObject* instance = nullptr;
    if (!failure && parent) {
        try {
            instance = &loadedTemplate->Instantiate(&parent->GetTransform());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        Engine::Log::Error(fmt::format("The dialog {} could not be made from '{}': {}", dialogName,
                                       address, Engine::DescribeException(failure)));
    }
    if (!instance) {
        templateHandle.Release();
        co_return Engine::Handle<DialogBase>();
    }
    DialogBase* dialog = FindDialog(*instance, dialogName);
    // The template load takes no token, so a cancellation during it is noticed only here, once the
    // instance exists and has to be removed. When the class is missing as well, that wins: the
    // error is logged and the result is empty instead of an exception.
    if (token.IsCancellationRequested() || !dialog) {
        Engine::SceneObject::DestroyImmediate(*instance);
        templateHandle.Release();
        if (!dialog) {
            Engine::Log::Error(
                fmt::format("The template '{}' holds no {} on its root.", address, dialogName));
            co_return Engine::Handle<DialogBase>();
        }
        throw Engine::OperationCanceledException();
    }
    try {
        handler->SetupDialog(*dialog);
    } catch (...) {
        // A dialog that cannot take its place (its template lacks the canvas, say) goes at once.
        Engine::Log::Error(fmt::format("The dialog {} from '{}' could not be set up: {}",
                                       dialogName, address,
                                       Engine::DescribeException(std::current_exception())));
        Engine::SceneObject::DestroyImmediate(*instance);
        templateHandle.Release();
        co_return Engine::Handle<DialogBase>();
    }
    // The name enters `loaded` while `pending` still holds it in `loading`, so there is no gap for
    // a second load. The callback below frees it again when the dialog is destroyed.
    state->loaded.insert(dialogName);
    Engine::OnDestroyAsObservable(*dialog)
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
        .Subscribe([state, dialogName, templateHandle] {
            state->loaded.erase(dialogName);
            templateHandle.Release();
        })
        .AddTo(*dialog);
    co_return Engine::Handle<DialogBase>(dialog);
}

Engine::Task<DefaultDialogMaster*> DefaultDialogLoader::LoadDialogMasterAsync(
    Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    Engine::AssetHandle<DefaultDialogMaster> handle =
        Engine::AssetStore::Current().Load<DefaultDialogMaster>(masterAddress_);
    DefaultDialogMaster* master = nullptr;
    try {
        master = co_await AssetLoadTaskExtensions::ToTask(handle);
    } catch (...) {
        handle.Release();
        throw;
    }
    if (token.IsCancellationRequested()) {
        handle.Release();
        throw Engine::OperationCanceledException();
    }
    if (master_) {
        // An overlapping load read it first; keep that one.
        handle.Release();
        co_return master_;
    }
    // `master_` is a bare pointer, so this handle is kept until the loader's destructor to hold
    // the master loaded.
    masterHandle_ = handle;
    co_return master;
}

Engine::SceneObject* DefaultDialogLoader::FindUIRoot(Engine::Scene* scene) {
    if (!scene) scene = Engine::Runtime::Current().Scenes().ActiveScene();
    if (!scene) return nullptr;
    for (const auto& root : scene->RootObjects()) {
        if (root->Name() == "UI" && !root->IsDestroyed()) return root.get();
    }
    return nullptr;
}

DefaultDialogHandler* DefaultDialogLoader::GetOrCreateDialogHandler(Engine::Scene* scene) {
    Engine::SceneObject* root = FindUIRoot(scene);
    if (!root) return nullptr;
    if (auto* handler = root->GetComponent<DefaultDialogHandler>()) return handler;
    auto& handler = root->AddComponent<DefaultDialogHandler>();
    // The settings are applied only when the handler is created; later loads in the same scene
    // reuse it as it is.
    handler.Initialize(master_ ? master_->Settings() : DefaultDialogMaster::DialogSettings{});
    if (!handler.RootCanvas()) {
        Engine::Log::Error(
            fmt::format("The root object 'UI' of the scene '{}' has no child "
                        "'Canvas' with a canvas, so it shows no dialogs.",
                        root->GetScene().Name()));
        // A handler without a canvas must not stay on the root, or the lookup above would hand it
        // to later loads.
        Engine::SceneObject::Destroy(handler);
        return nullptr;
    }
    return &handler;
}

void DefaultDialogLoader::DestroyDialog(DialogBase& dialog) {
    // The handler is looked up in the dialog's own scene, which need not be the active one, and
    // hears of the removal before the owner is destroyed. The owner goes even when there is no
    // handler.
    if (Engine::SceneObject* root = FindUIRoot(&dialog.Owner().GetScene())) {
        if (auto* handler = root->GetComponent<DefaultDialogHandler>())
            handler->DestroyDialog(dialog);
    }
    Engine::SceneObject::Destroy(dialog.Owner());
}

DialogService::DialogService() : dialogLoader_(std::make_shared<DefaultDialogLoader>()) {}

DialogService::~DialogService() = default;

void DialogService::Initialize(std::shared_ptr<IDialogLoader> loader) {
    if (loader) dialogLoader_ = std::move(loader);
}

void DialogService::SetDialogLoader(std::shared_ptr<IDialogLoader> loader) {
    if (!loader) throw Engine::ArgumentNullException("loader");
    dialogLoader_ = std::move(loader);
}

void DialogService::DestroyDialog(DialogBase& dialog) {
    // This asks the current loader, even for a dialog that an earlier one made. With default
    // loaders the name is still freed in the right set, because the destroy callback holds the
    // state of the loader that made the dialog.
    dialogLoader_->DestroyDialog(dialog);
}

std::string DialogService::ShortName(std::string_view fullName) {
    // In "Orvenna::View::UI::MessageDialog" the last "::" is at 17, so the name is taken from 19
    // on; a name without "::" is returned whole.
    const auto colon = fullName.rfind("::");
    return std::string(colon == std::string_view::npos ? fullName : fullName.substr(colon + 2));
}

}  // namespace Orvenna::View::UI
