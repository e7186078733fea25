#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/CancellationToken.h"
#include "engine/reactive/Subject.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/Service.h"
#include "orvenna/game-framework/IconTextureLoader.h"
#include "orvenna/view/ui/MessageDialog.h"

namespace Orvenna::GameFramework {

class IAppUpdator {
public:
    virtual ~IAppUpdator() = default;
};

// Decides from a minimum version whether the installed build is too old.
class IAppUpdateDetector {
public:
    virtual ~IAppUpdateDetector() = default;
    virtual bool ShouldUpdateApp(const std::string& minVersion) = 0;
};

// The icon of the update dialog.
class IAppUpdateAssetsLoader : public View::IIconTextureLoader {};

// Shows the update dialog and sends the user to the store.
class IAppUpdateNavigator {
public:
    virtual ~IAppUpdateNavigator() = default;
    // True once the store page was opened, false when the dialog could not be shown, closed or
    // went without that.
    virtual Engine::Task<bool> NavigateAsync(std::shared_ptr<IAppUpdateAssetsLoader> loader,
                                             Engine::CancellationToken ct) = 0;
};

// Compares the installed build number with the minimum, both decimal integers: an update is
// needed only when both are at least 1 and the installed one is lower. An empty text on either
// side needs none; another text throws FormatException (OverflowException beyond 32 bits).
class AppUpdateDetector final : public IAppUpdateDetector {
public:
    bool ShouldUpdateApp(const std::string& minVersion) override;
};

class AppUpdateNavigator final : public IAppUpdateNavigator {
public:
    Engine::Task<bool> NavigateAsync(std::shared_ptr<IAppUpdateAssetsLoader> loader,
                                     Engine::CancellationToken ct) override;

private:
    static void OnOkButtonClicked(Engine::TaskCompletionSource<bool>& done);
    static std::string GetDestinationUrl();
};

class AppUpdateAssetsLoader final : public IconTextureLoader<IAppUpdateAssetsLoader> {};

// The update dialog: the application's icon, a message and OK, which opens the store page and
// leaves the dialog up. Neither the back key nor a touch outside closes it.
class AppUpdateDialog : public View::UI::MessageDialog, public View::IAppIconTextureApplier {
public:
    // Nothing changes without a texture.
    void ApplyTexture(std::shared_ptr<Engine::Texture> texture) override;
    Engine::Observable<Engine::Unit> OnOkButtonClickedAsObservable() const {
        return onOkButtonClicked_.AsObservable();
    }
    Engine::RawImage* IconImage() const { return iconImage.Get(); }

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;
    void OnOkButtonClicked(Engine::Unit unit) override;

    Engine::Handle<Engine::RawImage> iconImage;

private:
    Engine::Subject<Engine::Unit> onOkButtonClicked_;
};

// The forced update: when the installed build is older than the minimum, the update dialog
// stays up until the user goes to the store, and the application then quits or waits for good.
class AppUpdateService : public Base::Service::Service<AppUpdateService>, public IAppUpdator {
public:
    AppUpdateService();

    IAppUpdateDetector& Detector() const { return *detector_; }
    IAppUpdateNavigator& Navigator() const { return *navigator_; }
    const std::shared_ptr<IAppUpdateAssetsLoader>& AssetsLoader() const { return assetsLoader_; }
    bool AppQuitIfUpdateRequired() const { return appQuitIfUpdateRequired_; }
    void SetAppQuitIfUpdateRequired(bool value) { appQuitIfUpdateRequired_ = value; }
    bool WaitForeverIfUpdateRequired() const { return true; }

    // False when no update is needed or `ct` is cancelled. When one is needed it never
    // completes: one second after the navigator has finished, whatever it answered, the
    // application is asked to quit (when AppQuitIfUpdateRequired) and waits for good. A version
    // that is not a number fails the task before anything shows.
    virtual Engine::Task<bool> TryUpdateAsync(std::string minVersion,
                                              Engine::CancellationToken ct = {});

private:
    static void QuitAppication();
    static Engine::Task<> WaitForeverAsync();

    std::unique_ptr<IAppUpdateDetector> detector_;
    std::unique_ptr<IAppUpdateNavigator> navigator_;
    std::shared_ptr<IAppUpdateAssetsLoader> assetsLoader_;
    bool appQuitIfUpdateRequired_ = true;
};

}  // namespace Orvenna::GameFramework
