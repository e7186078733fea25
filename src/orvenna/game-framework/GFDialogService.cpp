#include "orvenna/game-framework/GFDialogService.h"

#include <memory>

#include "engine/async/Tasks.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/AppQuitDialog.h"
#include "orvenna/game-framework/AppUpdateService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/game-framework/UserSettingsDialogSettings.h"
#include "orvenna/privacy/GDPRService.h"
#include "orvenna/privacy/PrivacySettingsService.h"
#include "orvenna/privacy/view/GDPRDialog.h"
#include "orvenna/privacy/view/NoticeConfirmers.h"
#include "orvenna/view/ui/DialogService.h"

namespace Orvenna::GameFramework {
Engine::Task<> GFDialogService::ShowGDPRDialogIfNeededAsync() {
    auto& gdpr = RequireService<Privacy::GDPRService>();
    const bool needed = gdpr.Needed();
    co_await gdpr.ConfirmAsync(std::make_shared<Privacy::View::GDPRConfirmer>());
    if (needed && gdpr.Refused()) co_await ShowDataPrivacyDialog();
}

Engine::Task<> GFDialogService::ShowDataPrivacyDialog() {
    if (!UserSettingsDialogSettings::IsFooterContentEnabled(FooterContentType::PrivacySettings))
        co_return;
    co_await RequireService<Privacy::PrivacySettingsService>().ConfirmAsync(
        std::make_shared<Privacy::View::DataPrivacyNoticeConfirmer>());
}

Engine::Task<> GFDialogService::ShowAdFreeDialog() {
    co_await Engine::Tasks::NextFrame();
}

Engine::Task<> GFDialogService::ShowAppUpdateDialogIfNeededAsync(std::string minVersion) {
    auto& updates = RequireService<AppUpdateService>();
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
    dialog->SetRawTitle(std::move(title));
    dialog->SetRawMessage(std::move(message));
    dialog->Show();
}

}  // namespace Orvenna::GameFramework
