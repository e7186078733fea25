/*
 * Holds the one list of result messages and searches it in order by language and share type,
 * handing out copies of the entries.
 */
#include "orvenna/game-framework/presets/ShareDialogConstants.h"

namespace Orvenna::GameFramework {

std::vector<ShareResultMessage>& ShareDialogConstants::ShareResultMessages() {
    // Created empty on the first call; entries added through the returned reference are seen by
    // later lookups.
    static std::vector<ShareResultMessage> messages;
    return messages;
}

ShareResultMessage ShareDialogConstants::GetShareResultMessage(Localize::LanguageType language,
                                                               const ShareResult& result) {
    for (const ShareResultMessage& entry : ShareResultMessages())
        if (entry.languageType == language && entry.shareResult.shareType == result.shareType)
            return entry;
    return {};
}

}  // namespace Orvenna::GameFramework
