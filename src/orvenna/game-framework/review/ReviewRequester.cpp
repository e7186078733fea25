/*
 * Asks the player for a review by one of two routes. RequestAsync takes the store's own screen
 * when the native implementation supports it, and otherwise loads GFReviewDialog and waits for its
 * outcome. The dialog only announces the player's choice through a subject; ShowReviewDialog
 * subscribes to it, settles the shared result and opens the store page. The icon address should be
 * set before RequestAsync, since the dialog route hands the loader on.
 */
#include "orvenna/game-framework/review/ReviewRequester.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/scene/Fields.h"
#include "orvenna/base/ApplicationService.h"
#include "orvenna/game-framework/GFAppIconTextureLoader.h"
#include "orvenna/game-framework/IconDialogFlow.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/game-framework/review/PlayStoreService.h"
#include "orvenna/view/ui/DialogService.h"
#include "platform/RunPlatform.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Review::GFReviewDialog);

namespace Orvenna::GameFramework::Review {

bool GFNativeReviewRequesterImplAndroid::IsSupportedNativeReviewView() {
    return RequireService<PlayStore::PlayStoreService>().IsSupportedStoreReview();
}

void GFNativeReviewRequesterImplAndroid::ShowNativeReviewView() {
    RequireService<PlayStore::PlayStoreService>().RequestStoreReview();
}

ReviewRequester::ReviewRequester()
    : ReviewRequester(std::make_unique<GFNativeReviewRequesterImplAndroid>(),
                      std::make_shared<GFAppIconTextureLoader>()) {}

ReviewRequester::ReviewRequester(std::unique_ptr<GFINativeReviewRequesterImpl> nativeImpl,
                                 std::shared_ptr<View::IIconTextureLoader> iconTextureLoader)
    : nativeImpl_(std::move(nativeImpl)), iconTextureLoader_(std::move(iconTextureLoader)) {}

void ReviewRequester::SetAppIconTextureAddress(std::string address) {
    iconTextureLoader_->SetIconTextureAddress(std::move(address));
}

Engine::Task<bool> ReviewRequester::RequestAsync() {
    if (nativeImpl_->IsSupportedNativeReviewView()) {
        nativeImpl_->ShowNativeReviewView();
        // The store's screen reports no outcome, so the answer is false even if the player did
        // review. ReviewService then leaves the version unmarked and may ask again after the
        // interval.
        co_return false;
    }
    co_return co_await ShowReviewDialog();
}

Engine::Task<bool> ReviewRequester::ShowReviewDialog() {
    auto* dialogs = Base::Service::ServiceLocator::Get<View::UI::DialogService>();
    if (!dialogs) co_return false;
    Engine::Handle<GFReviewDialog> dialog = co_await dialogs->LoadDialogAsync<GFReviewDialog>();
    if (!dialog) co_return false;

    // Copies of this source share one result: the click handler completes it with true, and
    // ShowIconDialogAsync receives it to wait for the end.
    Engine::TaskCompletionSource<bool> done;
    dialog->OnReviewClickedAsObservable()
        .Subscribe([done](Engine::Unit) mutable {
            // Only the first completion goes on, so a second click, or one after the result is
            // settled, does not open the page again.
            if (!done.TrySetResult(true)) return;
            Platform::OpenRunUrl(
                RequireService<Base::Application::ApplicationService>().GetReviewStoreUrl());
        })
        .AddTo(*dialog);
    co_return co_await ShowIconDialogAsync(dialog, iconTextureLoader_, done);
}

void GFReviewDialog::Awake() {
    Dialog::Awake();
    // Each button is tested first, so a dialog laid out without one of them still wakes.
    if (Engine::Button* ok = okButton.Get()) ok->OnClick().Subscribe([this] { OnOpenReviewUrl(); });
    for (Engine::Button* button : {cancelButton.Get(), closeButton.Get()})
        if (button) button->OnClick().Subscribe([this] { Close(); });
}

void GFReviewDialog::OnOpenReviewUrl() {
    // The choice goes out before Close, so the result is already true when the dialog closes. In
    // the other order the closing could count as a refusal.
    onReviewClicked_.OnNext({});
    Close();
}

void GFReviewDialog::ApplyTexture(std::shared_ptr<Engine::Texture> texture) {
    if (texture && iconImage) iconImage->SetTexture(std::move(texture));
}

void GFReviewDialog::DescribeFields(Engine::FieldVisitor& fields) {
    Dialog::DescribeFields(fields);
    fields.Field("iconImage", iconImage);
    fields.Field("okButton", okButton);
    fields.Field("cancelButton", cancelButton);
    fields.Field("closeButton", closeButton);
}

}  // namespace Orvenna::GameFramework::Review
