#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Handle.h"
#include "orvenna/base/Service.h"
#include "orvenna/view/ui/DefaultDialogMaster.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Orvenna::View::UI {

class DialogBase;
class DefaultDialogHandler;

// Makes dialogs by class name and takes them back when they destroy themselves.
class IDialogLoader {
public:
    virtual ~IDialogLoader() = default;
    // A new dialog whose class's short name is `dialogName`, under the UI canvas of `scene` (the
    // active scene when null) and set up with its dialog handler; empty when none can be made.
    virtual Engine::Task<Engine::Handle<DialogBase>> LoadDialogAsync(
        std::string dialogName, Engine::Scene* scene, Engine::CancellationToken token) = 0;
    virtual void DestroyDialog(DialogBase& dialog) = 0;
};

// Dialogs from the templates that the dialog master lists, at most one open instance a class.
// The master is loaded by the first load and kept; a failed master load is tried again by the
// next. No dialog (an empty handle, no error) when one of the class is open or being loaded, the
// class is not listed, the scene has no root "UI" with a child "Canvas", or the template cannot be
// instantiated (that is logged). A cancelled load fails with OperationCanceledException and leaves
// nothing behind.
class DefaultDialogLoader : public IDialogLoader {
public:
    DefaultDialogLoader();
    ~DefaultDialogLoader() override;

    Engine::Task<Engine::Handle<DialogBase>> LoadDialogAsync(
        std::string dialogName, Engine::Scene* scene, Engine::CancellationToken token) override;
    void DestroyDialog(DialogBase& dialog) override;

    const std::string& MasterAddress() const { return masterAddress_; }
    void SetMasterAddress(std::string address) { masterAddress_ = std::move(address); }
    // Null until the first load has read it.
    const DefaultDialogMaster* Master() const { return master_; }
    // Classes with an open dialog of this loader.
    const std::set<std::string, std::less<>>& Loaded() const { return state_->loaded; }

protected:
    virtual Engine::Task<DefaultDialogMaster*> LoadDialogMasterAsync(
        Engine::CancellationToken token);
    virtual DefaultDialogHandler* GetOrCreateDialogHandler(Engine::Scene* scene);
    virtual Engine::SceneObject* FindUIRoot(Engine::Scene* scene);

private:
    // Shared with the callbacks of dialogs and loads, which may outlive the loader.
    struct State {
        std::set<std::string, std::less<>> loaded;
        // Classes whose load is under way, so that a second overlapping load yields none.
        std::set<std::string, std::less<>> loading;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    DefaultDialogMaster* master_ = nullptr;
    Engine::AssetHandle<DefaultDialogMaster> masterHandle_;
    std::string masterAddress_ = "Dialog/DialogMaster";
};

// Where every dialog comes from: `LoadDialogAsync<MessageDialog>()`, then Show or ShowAsync.
class DialogService : public Base::Service::Service<DialogService> {
public:
    DialogService();
    ~DialogService() override;

    // A loader replaces the current one; null keeps it.
    void Initialize(std::shared_ptr<IDialogLoader> loader = nullptr);
    IDialogLoader& DialogLoader() const { return *dialogLoader_; }
    void SetDialogLoader(std::shared_ptr<IDialogLoader> loader);
    DefaultDialogLoader* DialogLoaderAsDefault() const {
        return dynamic_cast<DefaultDialogLoader*>(dialogLoader_.get());
    }

    // A new dialog of class T (see DefaultDialogLoader for when there is none).
    template <class T>
    Engine::Task<Engine::Handle<T>> LoadDialogAsync(Engine::Scene* scene = nullptr,
                                                    Engine::CancellationToken token = {}) {
        return Load<T>(dialogLoader_, ShortName(Engine::TypeName<T>()), scene, token);
    }
    void DestroyDialog(DialogBase& dialog);

    // "Orvenna::View::UI::MessageDialog" gives "MessageDialog".
    static std::string ShortName(std::string_view fullName);

private:
    template <class T>
    static Engine::Task<Engine::Handle<T>> Load(std::shared_ptr<IDialogLoader> loader,
                                                std::string name, Engine::Scene* scene,
                                                Engine::CancellationToken token) {
        Engine::Handle<DialogBase> dialog =
            co_await loader->LoadDialogAsync(std::move(name), scene, token);
        co_return dialog.template As<T>();
    }

    std::shared_ptr<IDialogLoader> dialogLoader_;
};

}  // namespace Orvenna::View::UI
