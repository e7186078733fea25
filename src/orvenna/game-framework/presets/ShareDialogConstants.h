#pragma once

#include <string>
#include <vector>

#include "orvenna/localize/LanguageType.h"

namespace Orvenna::GameFramework {

struct ShareResult;
struct ShareResultMessage;

class ShareDialogConstants {
public:
    enum class ShareType {
        None = 0,
        Facebook = 1,
        Twitter = 2,
        Instagram = 3,
        Weibo = 4,
        Other = 5
    };

    // The title's result messages, shown after a share that did not go through the system sheet;
    // this title has none.
    static std::vector<ShareResultMessage>& ShareResultMessages();
    // The first entry for the language and the result's share type; an empty message when none.
    static ShareResultMessage GetShareResultMessage(Localize::LanguageType language,
                                                    const ShareResult& result);
};

// What one share button brought: only the system share sheet (Other) counts as shared.
struct ShareResult {
    ShareDialogConstants::ShareType shareType = ShareDialogConstants::ShareType::None;

    static ShareResult CreateNativeShareResult() {
        return {ShareDialogConstants::ShareType::Other};
    }
    bool IsSucceed() const { return shareType == ShareDialogConstants::ShareType::Other; }
};

// A message shown after a share of one kind, in one language.
struct ShareResultMessage {
    ShareResult shareResult;
    Localize::LanguageType languageType = static_cast<Localize::LanguageType>(0);
    std::string title;
    std::string message;
};

// The text, link, hash tag (without '#') and image file of one share; any may be empty.
class ShareMessage {
public:
    ShareMessage(std::string message, std::string imageFilePath, std::string hashTag,
                 std::string url)
        : message_(std::move(message)),
          imageFilePath_(std::move(imageFilePath)),
          hashTag_(std::move(hashTag)),
          url_(std::move(url)) {}

    const std::string& Message() const { return message_; }
    const std::string& ImageFilePath() const { return imageFilePath_; }
    const std::string& HashTag() const { return hashTag_; }
    const std::string& Url() const { return url_; }

private:
    std::string message_;
    std::string imageFilePath_;
    std::string hashTag_;
    std::string url_;
};

}  // namespace Orvenna::GameFramework
