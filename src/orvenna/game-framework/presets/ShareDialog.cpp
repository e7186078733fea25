/*
 * Shows a prepared message with a row of share buttons and carries out the share that a click asks
 * for. A click runs OnSelected, which awaits Share and, when nothing was shared, looks up a result
 * message in the current language and shows it in a second dialog. The message must be set before
 * the Other button is used, since ShareByNative reads it and throws without it. Work started by
 * the dialog itself runs on its destroy token, so it is cancelled when the dialog goes.
 */
#include "orvenna/game-framework/presets/ShareDialog.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Exception.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/NativeService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/view/ui/DialogService.h"
#include "orvenna/view/ui/MessageDialog.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::ShareDialog);

namespace Orvenna::GameFramework {
namespace {

// The parent is switched along with the text, so whatever else sits under that parent is hidden
// for an empty value and comes back with the next non-empty one.
void SetShownText(Engine::Text* text, const std::string& value) {
    if (!text) return;
    text->SetText(value);
    if (Engine::Transform* parent = text->GetTransform().Parent())
        parent->Owner().SetActive(!value.empty());
}

}  // namespace

void ShareDialog::Awake() {
    Dialog::Awake();
    if (ShareButtonGroup* group = shareButtonGroup.Get()) {
        group->OnSelectedShareButton()
            .Subscribe([this](ShareDialogConstants::ShareType type) { OnSelected(type).Forget(); })
            .AddTo(*this);
    }
}

Engine::Task<> ShareDialog::OnSelected(ShareDialogConstants::ShareType type) {
    const Engine::CancellationToken ct = DestroyToken();
    try {
        const ShareResult result = co_await Share(type, ct);
        // A failed share carries the type None, whichever button was clicked: a click on Weibo
        // looks up the message for None, not for Weibo.
        if (result.IsSucceed()) co_return;
        auto& languages = RequireService<Localize::LanguageService>();
        co_await ShowResultMessageDialog(
            ShareDialogConstants::GetShareResultMessage(languages.GetLanguage(), result), ct);
    } catch (const Engine::OperationCanceledException&) {
    }
}

void ShareDialog::SetShareMessage(std::optional<ShareMessage> message) {
    shareMessage_ = std::move(message);
    // Clearing the message only changes what a later share finds; the description and picture on
    // screen stay.
    if (!shareMessage_) return;
    SetDescription(shareMessage_->Message());
    SetThumbnail(shareMessage_->ImageFilePath(), DestroyToken()).Forget();
}

void ShareDialog::SetTitle(const std::string& text) {
    SetShownText(titleText.Get(), text);
}

void ShareDialog::SetDescription(const std::string& text) {
    SetShownText(descriptionText.Get(), text);
}

// Adds to the buttons already there and removes none; the group skips kinds it has made, so
// repeated types are harmless.
void ShareDialog::SetShareButtons(const std::vector<ShareDialogConstants::ShareType>& types) {
    ShareButtonGroup* group = shareButtonGroup.Get();
    if (!group) return;
    for (ShareDialogConstants::ShareType type : types) group->AddButton(type);
}

Engine::Task<> ShareDialog::SetThumbnail(std::string filePath, Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    if (filePath.empty()) {
        if (ThumbnailView* view = thumbnailView_.Get()) Engine::SceneObject::Destroy(view->Owner());
        // Reset at once, so that the next picture makes a new copy instead of using the destroyed
        // view.
        thumbnailView_ = nullptr;
        co_return;
    }
    // Only the first picture makes a view. Later ones reuse it, which also keeps the frame size
    // the view remembers.
    if (!thumbnailView_) {
        ThumbnailView* original = thumbnailViewTemplate.Get();
        Engine::Transform* parent = contents.Get();
        if (!original || !parent)
            throw Engine::InvalidOperationException("The share dialog has no thumbnail frame.");
        Engine::SceneObject& copy = Engine::Instantiate(original->Owner(), parent);
        copy.SetActive(true);
        thumbnailView_ = copy.GetComponent<ThumbnailView>();
    }
    co_await thumbnailView_->SetThumbnail(std::move(filePath), ct);
}

Engine::Task<ShareResult> ShareDialog::Share(ShareDialogConstants::ShareType type,
                                             Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    if (type != ShareDialogConstants::ShareType::Other) co_return ShareResult{};
    ShareByNative();
    // A token cancelled during the native call ends the task as cancelled, although the call was
    // already made.
    ct.ThrowIfCancellationRequested();
    co_return ShareResult::CreateNativeShareResult();
}

bool ShareDialog::ShareByNative() {
    if (!shareMessage_)
        throw Engine::InvalidOperationException("The share dialog has no message to share.");
    // An empty tag is passed as no list at all, not as a list holding one empty string. The other
    // texts are passed on even when empty.
    std::optional<std::vector<std::string>> hashTags;
    if (!shareMessage_->HashTag().empty())
        hashTags = std::vector<std::string>{shareMessage_->HashTag()};
    RequireService<Native::NativeService>().Share(shareMessage_->Message(), shareMessage_->Url(),
                                                  shareMessage_->ImageFilePath(), hashTags, {});
    return true;
}

// The message is taken by value because the coroutine still needs its texts after it has waited
// for the dialog to load.
Engine::Task<> ShareDialog::ShowResultMessageDialog(ShareResultMessage message,
                                                    Engine::CancellationToken ct) {
    // The lookup gives an entry with both texts empty when it finds no match, so no dialog is
    // loaded then. A title or a message alone is enough to go on.
    if (message.title.empty() && message.message.empty()) co_return;
    ct.ThrowIfCancellationRequested();
    auto& dialogs = RequireService<View::UI::DialogService>();
    Engine::Handle<View::UI::MessageDialog> dialog =
        co_await dialogs.LoadDialogAsync<View::UI::MessageDialog>(nullptr, ct);
    if (!dialog) co_return;
    ct.ThrowIfCancellationRequested();
    dialog->SetRawTitle(message.title);
    dialog->SetRawMessage(message.message);
    dialog->Show();
}

void ShareDialog::DescribeFields(Engine::FieldVisitor& fields) {
    Dialog::DescribeFields(fields);
    fields.Field("shareButtonGroup", shareButtonGroup);
    fields.Field("titleText", titleText);
    fields.Field("descriptionText", descriptionText);
    fields.Field("contents", contents);
    fields.Field("thumbnailViewTemplate", thumbnailViewTemplate);
}

}  // namespace Orvenna::GameFramework
