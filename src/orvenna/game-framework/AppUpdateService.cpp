/*
 * Holds the user at an update dialog when the installed build is below a given minimum.
 * TryUpdateAsync asks the detector, awaits the navigator, and then quits or waits. The navigator
 * loads the dialog and shares a completion source with its OK clicks, and that source carries the
 * answer of whether the store was opened. The dialog itself knows nothing of the store; it just
 * reports clicks.
 */
#include "orvenna/game-framework/AppUpdateService.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/async/Tasks.h"
#include "engine/core/Parse.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "orvenna/base/ApplicationService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/IconDialogFlow.h"
#include "orvenna/view/ui/DialogService.h"
#include "platform/RunPlatform.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::AppUpdateDialog);

namespace Orvenna::GameFramework {
namespace {

// Throws when the service is missing, so callers can use the reference without a test.
Base::Application::ApplicationService& Application() {
    auto* service = Base::Service::ServiceLocator::Get<Base::Application::ApplicationService>();
    if (!service) throw Engine::InvalidOperationException("The application service is missing.");
    return *service;
}

}  // namespace

// Empty texts are sorted out before parsing. The comparison is numeric, as a text comparison would
// place "99" above "100": installed 99 with minimum 100 needs an update, 100 with 100 does not,
// and a 0 on either side rules it out.
bool AppUpdateDetector::ShouldUpdateApp(const std::string& minVersion) {
    const std::string current = Application().GetCurrentInternalVersion();
    if (current.empty() || minVersion.empty()) return false;
    const std::int32_t installed = Engine::Parse::Int32(current);
    const std::int32_t minimum = Engine::Parse::Int32(minVersion);
    return installed >= 1 && minimum >= 1 && installed < minimum;
}

std::string AppUpdateNavigator::GetDestinationUrl() {
    return Application().GetApplicationStoreUrl();
}

// The first result stands, because TrySetResult does nothing on a completed source. A further
// click still opens the store page again.
void AppUpdateNavigator::OnOkButtonClicked(Engine::TaskCompletionSource<bool>& done) {
    const std::string url = GetDestinationUrl();
    if (url.empty()) {
        done.TrySetResult(false);
        return;
    }
    Platform::OpenRunUrl(url);
    done.TrySetResult(true);
}

Engine::Task<bool> AppUpdateNavigator::NavigateAsync(std::shared_ptr<IAppUpdateAssetsLoader> loader,
                                                     Engine::CancellationToken ct) {
    if (ct.IsCancellationRequested()) co_return false;
    auto* dialogs = Base::Service::ServiceLocator::Get<View::UI::DialogService>();
    if (!dialogs) co_return false;
    // None when one is open already or the scene has no interface root.
    Engine::Handle<AppUpdateDialog> dialog =
        co_await dialogs->LoadDialogAsync<AppUpdateDialog>(nullptr, ct);
    // The token is tested again because it may have been cancelled while the dialog was loading.
    if (!dialog || ct.IsCancellationRequested()) co_return false;

    Engine::TaskCompletionSource<bool> done;
    // The clicks are subscribed before the dialog is handed on to be shown, and AddTo ties the
    // subscription to the dialog's lifetime.
    dialog->OnOkButtonClickedAsObservable()
        .Subscribe([done](Engine::Unit) mutable { OnOkButtonClicked(done); })
        .AddTo(*dialog);
    co_return co_await ShowIconDialogAsync(dialog, std::move(loader), done);
}

// Both ways of closing are switched off before the base class sets itself up. The click is
// subscribed separately from OnOkButtonClicked, which marks the decision but does not feed the
// observable.
void AppUpdateDialog::Awake() {
    SetIsOutsideTouchCloseEnabled(false);
    SetIsAndroidBackKeyEnabled(false);
    MessageDialog::Awake();
    // Every click reaches the navigator, also after the first has decided.
    if (Engine::Button* ok = okButton.Get()) {
        ok->OnClick().Subscribe([this] { onOkButtonClicked_.OnNext({}); });
    }
}

void AppUpdateDialog::OnOkButtonClicked(Engine::Unit) {
    OnDecided(true);
}

void AppUpdateDialog::ApplyTexture(std::shared_ptr<Engine::Texture> texture) {
    if (texture && iconImage) iconImage->SetTexture(std::move(texture));
}

void AppUpdateDialog::DescribeFields(Engine::FieldVisitor& fields) {
    MessageDialog::DescribeFields(fields);
    fields.Field("iconImage", iconImage);
}

// The loader is shared because NavigateAsync takes part in its ownership; the detector and
// navigator belong to this service alone.
AppUpdateService::AppUpdateService()
    : detector_(std::make_unique<AppUpdateDetector>()),
      navigator_(std::make_unique<AppUpdateNavigator>()),
      assetsLoader_(std::make_shared<AppUpdateAssetsLoader>()) {}

void AppUpdateService::QuitAppication() {
    Engine::Runtime::Current().Quit();
}

// The condition is never true, so a caller that awaits this does not get past it.
Engine::Task<> AppUpdateService::WaitForeverAsync() {
    co_await Engine::Tasks::WaitUntil([] { return false; });
}

Engine::Task<bool> AppUpdateService::TryUpdateAsync(std::string minVersion,
                                                    Engine::CancellationToken ct) {
    // A cancelled token is tested first, so the version is then not even parsed.
    if (ct.IsCancellationRequested() || !detector_->ShouldUpdateApp(minVersion)) co_return false;
    const bool navigated = co_await navigator_->NavigateAsync(assetsLoader_, ct);
    // Cancellation during the dialog returns without quitting. The delay below takes no token, so
    // a cancellation from there on no longer stops the quit.
    if (ct.IsCancellationRequested()) co_return false;
    co_await Engine::Tasks::Delay(1.0);
    if (appQuitIfUpdateRequired_) QuitAppication();
    // Waiting after the quit request keeps the caller from carrying on while the application is
    // still shutting down.
    if (WaitForeverIfUpdateRequired()) co_await WaitForeverAsync();
    co_return navigated;
}

}  // namespace Orvenna::GameFramework
