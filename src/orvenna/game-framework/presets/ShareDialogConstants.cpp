#include "orvenna/game-framework/presets/ShareDialogConstants.h"

namespace Orvenna::GameFramework {

std::vector<ShareResultMessage>& ShareResultMessages::All() {
    static std::vector<ShareResultMessage> messages;
    return messages;
}

ShareResultMessage ShareResultMessages::GetShareResultMessage(Localize::LanguageType language,
                                                              const ShareResult& result) {
    for (const ShareResultMessage& entry : All())
        if (entry.languageType == language && entry.shareResult.shareType == result.shareType)
            return entry;
    return {};
}

}  // namespace Orvenna::GameFramework
