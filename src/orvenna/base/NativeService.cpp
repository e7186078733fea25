/*
 * Sends share requests to a replaceable implementation: Share folds the hash tags into the text
 * and hands the result, with the URL and image path untouched, to impl_, which starts out as the
 * desktop one.
 */
#include "orvenna/base/NativeService.h"

#include "platform/RunPlatform.h"
#include "platform/ShareIntentManager.h"

namespace Orvenna::Native {

void NativeServiceImplDesktop::ShowShareIntent(const std::optional<std::string>& text,
                                               const std::optional<std::string>& url,
                                               const std::optional<std::string>& imagePath) {
    Platform::ShareIntentManager(Platform::RunServiceLog()).ShowShareIntent(text, url, imagePath);
}

NativeService::NativeService() : impl_(std::make_unique<NativeServiceImplDesktop>()) {}

std::optional<std::string> NativeService::WithHashTags(
    std::optional<std::string> text, const std::optional<std::vector<std::string>>& hashTags) {
    // Without a list the text comes back as it came, so a missing text stays missing; a list of
    // nothing but empty tags has the same result.
    if (!hashTags) return text;
    for (const std::string& tag : *hashTags) {
        if (tag.empty()) continue;
        // Tests the text as built so far, so only a tag landing on nothing goes without a space:
        // no text with {"a", "", "b"} gives "#a #b".
        if (!text || text->empty()) {
            text = "#" + tag;
        } else {
            *text += " #" + tag;
        }
    }
    return text;
}

void NativeService::Share(const std::optional<std::string>& text,
                          const std::optional<std::string>& url,
                          const std::optional<std::string>& imagePath,
                          const std::optional<std::vector<std::string>>& hashTags,
                          Engine::ScreenRect) {
    impl_->ShowShareIntent(WithHashTags(text, hashTags), url, imagePath);
}

}  // namespace Orvenna::Native
