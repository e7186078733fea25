#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/ui/Text.h"
#include "orvenna/game-framework/presets/ShareButtonGroup.h"
#include "orvenna/game-framework/presets/ShareDialogConstants.h"
#include "orvenna/game-framework/presets/ThumbnailView.h"
#include "orvenna/view/ui/Dialog.h"

namespace Orvenna::GameFramework {

// Offers a prepared message (text, link, hash tag, picture) to share through a row of buttons.
// Only the system share sheet shares anything; the other kinds end in their result message,
// when the title has one.
class ShareDialog : public View::UI::Dialog {
public:
    const std::optional<ShareMessage>& GetShareMessage() const { return shareMessage_; }
    // Shows the message's text as the description and starts loading its picture (an empty
    // path removes the thumbnail), cancelled when the dialog goes.
    void SetShareMessage(std::optional<ShareMessage> message);
    // An empty text hides the text's parent.
    void SetTitle(const std::string& text);
    void SetDescription(const std::string& text);
    void SetShareButtons(const std::vector<ShareDialogConstants::ShareType>& types);
    Engine::Task<> SetThumbnail(std::string filePath, Engine::CancellationToken ct);
    // Other shares through the system's sheet; every other kind shares nothing (None).
    Engine::Task<ShareResult> Share(ShareDialogConstants::ShareType type,
                                    Engine::CancellationToken ct);
    // Throws InvalidOperationException when no message was set.
    bool ShareByNative();
    // A message dialog with the entry's texts as they are; nothing for an empty entry.
    Engine::Task<> ShowResultMessageDialog(ShareResultMessage message,
                                           Engine::CancellationToken ct);

    ThumbnailView* GetThumbnailView() const { return thumbnailView_.Get(); }
    ShareButtonGroup* GetShareButtonGroup() const { return shareButtonGroup.Get(); }
    Engine::Text* DescriptionText() const { return descriptionText.Get(); }

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;

    Engine::Handle<ShareButtonGroup> shareButtonGroup;
    Engine::Handle<Engine::Text> titleText;
    Engine::Handle<Engine::Text> descriptionText;
    Engine::Handle<Engine::Transform> contents;
    Engine::Handle<ThumbnailView> thumbnailViewTemplate;

private:
    Engine::Task<> OnSelected(ShareDialogConstants::ShareType type);

    Engine::Handle<ThumbnailView> thumbnailView_;
    std::optional<ShareMessage> shareMessage_;
};

}  // namespace Orvenna::GameFramework
