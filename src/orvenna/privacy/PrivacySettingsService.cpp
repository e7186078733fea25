/*
 * Runs the privacy dialogs, advises whether a reboot is needed afterwards and picks the policy
 * address for the current language. The settings dialog's confirmer is kept after its task ends,
 * since the reboot advice and the focus forwarding both go through its handler. Those two
 * therefore have nothing to work with until a settings dialog has been started.
 */
#include "orvenna/privacy/PrivacySettingsService.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/privacy/IPrivacySettingsHandler.h"
#include "platform/RunPlatform.h"

namespace Orvenna::Privacy {

using Base::Service::ServiceLocator;

PrivacySettingsService::PrivacySettingsService() = default;
PrivacySettingsService::~PrivacySettingsService() = default;

Engine::Task<> PrivacySettingsService::ConfirmAsync(
    std::shared_ptr<IPrivacySettingsConfirmer> confirmer) {
    // A missing settings confirmer is quietly skipped, whereas the two notice overloads throw. The
    // handler is checked before any member changes, so a throw leaves the previous dialog's state
    // intact.
    if (!confirmer) co_return;
    IPrivacySettingsHandler* handler = confirmer->PrivacySettingsHandler();
    if (!handler)
        throw Engine::ArgumentException("The privacy-settings confirmer carries no handler.");
    privacySettingsConfirmer_ = confirmer;
    isDataPrivacyPageOpened_ = false;
    // Not awaited, so the dialog appears without waiting for the address; the handler announces it
    // when it arrives.
    handler->FetchDataPrivacyUrlAsync().Forget();
    // Subscribed before the dialog starts, so that an opening during it is not missed.
    pageSubscriptions_.push_back(handler->OnDataPrivacyPageOpenedAsObservable().Subscribe(
        [this](Engine::Unit) { isDataPrivacyPageOpened_ = true; }));
    co_await confirmer->ConfirmAsync();
}

Engine::Task<> PrivacySettingsService::ConfirmAsync(
    std::shared_ptr<IDataPrivacyNoticeConfirmer> confirmer) {
    if (!confirmer) throw Engine::ArgumentNullException("confirmer");
    co_await confirmer->ConfirmAsync();
}

Engine::Task<> PrivacySettingsService::ConfirmAsync(
    std::shared_ptr<IRebootNoticeConfirmer> confirmer) {
    if (!confirmer) throw Engine::ArgumentNullException("confirmer");
    co_await confirmer->ConfirmAsync();
}

bool PrivacySettingsService::IsRebootRecomended() {
    // Opening the page is enough, even if consent is unchanged, as choices made there are not
    // visible in the stored state.
    if (isDataPrivacyPageOpened_) return true;
    if (privacySettingsConfirmer_) {
        if (IPrivacySettingsHandler* handler = privacySettingsConfirmer_->PrivacySettingsHandler())
            return handler->IsPersoanlDataPolicyChanged();
    }
    return false;
}

std::string PrivacySettingsService::GetPrivacyPolicyUrl() {
    auto* languages = ServiceLocator::Get<Localize::LanguageService>();
    std::string code = languages->GetLanguageCode(languages->GetLanguage());
    const auto& supported = PrivacyPolicySupportedLanguageCodes;
    // An unsupported language falls back to the default code, so the address always ends in a
    // listed or default one.
    if (std::find(supported.begin(), supported.end(), code) == supported.end())
        code = DefaultPrivacyPolicyLanguageCode;
    return PrivacyPolicyBaseUrl + "/" + code;
}

void PrivacySettingsService::OpenPrivacyPolicyPage() {
    Platform::OpenRunUrl(GetPrivacyPolicyUrl());
}

Engine::Task<> PrivacySettingsService::RequestATTrackingAuthorizationAsync(
    std::function<void(bool)> onCompleted) {
    // No prompt is shown: the callback gets true before the task completes, and an empty callback
    // is skipped.
    if (onCompleted) onCompleted(true);
    co_return;
}

const Localize::LocalizedURL* PrivacySettingsService::SelectLocalizedURL(
    const std::vector<Localize::LocalizedURL>& urls) {
    if (urls.empty()) return nullptr;
    const Localize::LanguageType language =
        ServiceLocator::Get<Localize::LanguageService>()->GetLanguage();
    // The first match wins, otherwise the first entry, so list order matters. The result points
    // into `urls` and must not outlive it.
    for (const Localize::LocalizedURL& url : urls)
        if (url.language == language) return &url;
    return &urls.front();
}

void PrivacySettingsService::OnApplicationFocus(bool focused) {
    // Losing focus is ignored; only the return matters to the handler.
    if (!focused || !privacySettingsConfirmer_) return;
    if (IPrivacySettingsHandler* handler = privacySettingsConfirmer_->PrivacySettingsHandler())
        handler->HanldeApplicationFocused();
}

}  // namespace Orvenna::Privacy
