#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/reactive/Subject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "orvenna/game-framework/review/ReviewService.h"
#include "orvenna/view/ui/Dialog.h"
#include "orvenna/view/ui/TextureLoaderExtensions.h"

namespace Orvenna::GameFramework::Review {

// The store's own review screen, where the device has one.
class GFINativeReviewRequesterImpl {
public:
    virtual ~GFINativeReviewRequesterImpl() = default;
    virtual bool IsSupportedNativeReviewView() = 0;
    // Starts it and returns at once; it tells nothing back.
    virtual void ShowNativeReviewView() = 0;
};

// Through the store-review service of the locator.
class GFNativeReviewRequesterImplAndroid final : public GFINativeReviewRequesterImpl {
public:
    bool IsSupportedNativeReviewView() override;
    void ShowNativeReviewView() override;
};

// Asks for a review with the store's screen where there is one, otherwise with GFReviewDialog.
class ReviewRequester : public GFIReviewRequester {
public:
    ReviewRequester();
    ReviewRequester(std::unique_ptr<GFINativeReviewRequesterImpl> nativeImpl,
                    std::shared_ptr<View::IIconTextureLoader> iconTextureLoader);

    void SetAppIconTextureAddress(std::string address) override;
    // False after the store's screen (it tells nothing back); with the dialog, true only when
    // the player pressed its review button.
    Engine::Task<bool> RequestAsync() override;
    bool IsLegalReviewRequest() const { return true; }
    // False when no dialog could be loaded, or it closed or went away without the review button.
    // The review button opens the store's review page.
    Engine::Task<bool> ShowReviewDialog();

    GFINativeReviewRequesterImpl& NativeReviewRequesterImpl() const { return *nativeImpl_; }
    const std::shared_ptr<View::IIconTextureLoader>& IconTextureLoader() const {
        return iconTextureLoader_;
    }

private:
    std::unique_ptr<GFINativeReviewRequesterImpl> nativeImpl_;
    std::shared_ptr<View::IIconTextureLoader> iconTextureLoader_;
};

// Asks the player to review the application: the icon, a message, the review button, and
// Cancel and a close button. The back key and a touch outside close it as well.
class GFReviewDialog : public View::UI::Dialog, public View::IAppIconTextureApplier {
public:
    // Nothing changes without a texture.
    void ApplyTexture(std::shared_ptr<Engine::Texture> texture) override;
    Engine::Observable<Engine::Unit> OnReviewClickedAsObservable() const {
        return onReviewClicked_.AsObservable();
    }
    // Tells of the review choice, then closes.
    void OnOpenReviewUrl();

    Engine::RawImage* IconImage() const { return iconImage.Get(); }
    Engine::Button* OkButton() const { return okButton.Get(); }
    Engine::Button* CancelButton() const { return cancelButton.Get(); }
    Engine::Button* CloseButton() const { return closeButton.Get(); }

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;

    Engine::Handle<Engine::RawImage> iconImage;
    Engine::Handle<Engine::Button> okButton;
    Engine::Handle<Engine::Button> cancelButton;
    Engine::Handle<Engine::Button> closeButton;

private:
    Engine::Subject<Engine::Unit> onReviewClicked_;
};

}  // namespace Orvenna::GameFramework::Review
