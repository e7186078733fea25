/*
 * Shows two localized notices in a scrollable message dialog, both through the one ShowNotice
 * routine. It fetches the texts first, then lets DialogConfirmer load the dialog, wire it and wait
 * for it to close. The two confirmers differ in their text keys and in whether closing is
 * restricted to the OK button.
 */
#include "orvenna/privacy/view/NoticeConfirmers.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "orvenna/localize/LocalizationService.h"
#include "orvenna/privacy/view/DialogConfirmer.h"
#include "orvenna/view/ui/ScrollableMessageDialog.h"

namespace Orvenna::Privacy::View {

using Base::Service::ServiceLocator;
using Localize::LocalizationService;
using Orvenna::View::UI::ScrollableMessageDialog;

namespace {

// Shows a notice of two localized texts; `closeOnlyByOk` leaves only its OK button.
Engine::Task<bool> ShowNotice(std::string titleKey, std::string messageKey, bool closeOnlyByOk) {
    auto* texts = ServiceLocator::Get<LocalizationService>();
    std::string title = texts->GetLocalizedValue(titleKey);
    std::string message = texts->GetLocalizedValue(messageKey);
    // Checked before loading, so one invalid text is enough to answer false without a dialog
    // appearing.
    if (!LocalizationService::IsValidText(title) || !LocalizationService::IsValidText(message))
        co_return false;
    co_return co_await DialogConfirmer::ConfirmAsync<ScrollableMessageDialog>(
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
        true, [&](ScrollableMessageDialog& dialog, Engine::TaskCompletionSource<bool>) {
            if (closeOnlyByOk) {
                dialog.SetIsOutsideTouchCloseEnabled(false);
                dialog.SetIsAndroidBackKeyEnabled(false);
                if (Engine::Transform* close =
                        dialog.Owner().GetTransform().Find("Body/CloseButton"))
                    if (close->Owner().GetComponent<Engine::Button>())
                        close->Owner().SetActive(false);
            }
            dialog.SetRawTitle(title);
            dialog.SetRawMessage(message);
        });
}

}  // namespace

Engine::Task<bool> DataPrivacyNoticeConfirmer::ConfirmAsync() {
    // ShowNotice takes its strings by value, so its coroutine frame owns them after these
    // temporaries are gone.
    return ShowNotice(std::string(DataPrivacyNoticeTitleKey),
                      std::string(DataPrivacyNoticeMessageKey), true);
}

Engine::Task<bool> RebootNoticeConfirmer::ConfirmAsync() {
    return ShowNotice(std::string(RebootNoticeTitleKey), std::string(RebootNoriceMessageKey),
                      false);
}

}  // namespace Orvenna::Privacy::View
