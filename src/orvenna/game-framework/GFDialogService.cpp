/*
 * Each flow is a coroutine that fetches its service when it runs. The consent, terms and review
 * flows hand a new confirmer or requester to a service and await its answer. The settings, quit,
 * message and network-error flows load a dialog class through the dialog service, test the result
 * and then show it. Only the refusal path chains two flows, from the consent question to the
 * data-privacy notice.
 */
#include "orvenna/game-framework/GFDialogService.h"

#include <memory>

#include "engine/async/Tasks.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/AppQuitDialog.h"
#include "orvenna/game-framework/AppUpdateService.h"
#include "orvenna/game-framework/GFAdsService.h"
#include "orvenna/game-framework/GFRemoteConfigService.h"
#include "orvenna/game-framework/NetworkErrorDialog.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/game-framework/UserSettingsDialogSettings.h"
#include "orvenna/game-framework/membership/AgreementService.h"
#include "orvenna/game-framework/presets/UserSettingsDialog.h"
#include "orvenna/game-framework/review/ReviewRequester.h"
#include "orvenna/game-framework/review/ReviewService.h"
#include "orvenna/privacy/GDPRService.h"
#include "orvenna/privacy/PrivacySettingsService.h"
#include "orvenna/privacy/view/GDPRDialog.h"
#include "orvenna/privacy/view/NoticeConfirmers.h"
#include "orvenna/view/ui/DialogService.h"

namespace Orvenna::GameFramework {
Engine::Task<> GFDialogService::ShowGDPRDialogIfNeededAsync() {
    auto& gdpr = RequireService<Privacy::GDPRService>();
    // Read before ConfirmAsync, since the answer given there can change what Needed returns. A
    // refusal stored earlier leaves this false, so the notice follows only a refusal made in this
    // call.
    const bool needed = gdpr.Needed();
    co_await gdpr.ConfirmAsync(std::make_shared<Privacy::View::GDPRConfirmer>());
    if (needed && gdpr.Refused()) co_await ShowDataPrivacyDialog();
}

Engine::Task<> GFDialogService::ShowDataPrivacyDialog() {
    // This test also applies to the call made after a refusal: with the footer entry disabled,
    // that flow ends without the notice.
    if (!UserSettingsDialogSettings::IsFooterContentEnabled(FooterContentType::PrivacySettings))
        co_return;
    co_await RequireService<Privacy::PrivacySettingsService>().ConfirmAsync(
        std::make_shared<Privacy::View::DataPrivacyNoticeConfirmer>());
}

Engine::Task<> GFDialogService::ShowTermOfUseDialogIfNeededAsync() {
    co_await RequireService<AgreementService>().ConfirmAsync(
        std::make_shared<AgreementConfirmer>());
}

Engine::Task<Engine::Handle<View::UI::Dialog>> GFDialogService::ShowSettingDialog() {
    auto dialog = co_await RequireService<View::UI::DialogService>()
                      .LoadDialogAsync<Presets::UserSettingsDialog>();
    if (!dialog) co_return Engine::Handle<View::UI::Dialog>{};
    dialog->Show();
    co_return dialog.As<View::UI::Dialog>();
}

Engine::Task<> GFDialogService::ShowReviewDialogIfPossible() {
    co_await RequireService<Review::ReviewService>().RequestAsync(
        std::make_shared<Review::ReviewRequester>());
}

Engine::Task<> GFDialogService::ShowNetworkErrorDialogIfOffline() {
    // Any one of the three tests ends the flow, so a player with ads removed can play offline even
    // where the configuration blocks it.
    if (RequireService<GFAdsService>().RemoveAds()) co_return;
    if (!RequireService<GFRemoteConfigService>().IsBlockOfflinePlay()) co_return;
    if (NetworkErrorDialog::IsConnected()) co_return;
    auto dialog =
        co_await RequireService<View::UI::DialogService>().LoadDialogAsync<NetworkErrorDialog>();
    // Awaited, unlike the plain Show calls of the other flows, so the caller stays held until the
    // device is online again.
    if (dialog) co_await dialog->ShowWhileOffline();
}

Engine::Task<> GFDialogService::ShowAdFreeDialog() {
    co_await Engine::Tasks::NextFrame();
}

Engine::Task<> GFDialogService::ShowAppUpdateDialogIfNeededAsync(std::string minVersion) {
    auto& updates = RequireService<AppUpdateService>();
    // Set before the update starts, because TryUpdateAsync runs under it. The flag stays false on
    // the service afterwards; nothing here restores it.
    updates.SetAppQuitIfUpdateRequired(false);
    co_await updates.TryUpdateAsync(std::move(minVersion));
}

Engine::Task<> GFDialogService::ShowAppQuitDialogAsync() {
    auto dialog =
        co_await RequireService<View::UI::DialogService>().LoadDialogAsync<AppQuitDialog>();
    if (dialog) dialog->Show();
}

Engine::Task<> GFDialogService::ShowMessageDialogAsync(std::string title, std::string message) {
    auto dialog = co_await RequireService<View::UI::DialogService>()
                      .LoadDialogAsync<View::UI::MessageDialog>();
    if (!dialog) co_return;
    // Both texts are in place before Show, so the dialog does not appear without them. The strings
    // are by-value parameters, which the coroutine keeps alive across the load above, and can
    // therefore be moved here.
    dialog->SetRawTitle(std::move(title));
    dialog->SetRawMessage(std::move(message));
    dialog->Show();
}

}  // namespace Orvenna::GameFramework
