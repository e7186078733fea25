#pragma once

#include <string_view>

#include "orvenna/privacy/IConfirmer.h"

namespace Orvenna::Privacy::View {

// The data-privacy notice after a refused consent question: a scrollable message that only its
// OK button closes. True when it closed; false without its texts, without a dialog, or when it
// is destroyed first.
class DataPrivacyNoticeConfirmer : public IDataPrivacyNoticeConfirmer {
public:
    static constexpr std::string_view DataPrivacyNoticeTitleKey =
        "APP-MEMBERSHIP_DATA_PRIVACY_NOTICE_TITLE";
    static constexpr std::string_view DataPrivacyNoticeMessageKey =
        "APP-MEMBERSHIP_DATA_PRIVACY_NOTICE_MESSAGE";
    Engine::Task<bool> ConfirmAsync() override;
};

// The restart recommendation after the privacy settings changed: any close gives true.
class RebootNoticeConfirmer : public IRebootNoticeConfirmer {
public:
    static constexpr std::string_view RebootNoticeTitleKey = "APP-MEMBERSHIP_REBOOT_NOTICE_TITLE";
    static constexpr std::string_view RebootNoriceMessageKey =
        "APP-MEMBERSHIP_REBOOT_NOTICE_MESSAGE";
    Engine::Task<bool> ConfirmAsync() override;
};

}  // namespace Orvenna::Privacy::View
