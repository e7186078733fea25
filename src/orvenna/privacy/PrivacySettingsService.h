#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/reactive/Subscription.h"
#include "orvenna/base/Service.h"
#include "orvenna/localize/LocalizedURL.h"
#include "orvenna/privacy/IConfirmer.h"

namespace Orvenna::Privacy {

// Runs the privacy dialogs, opens the privacy-policy page in the user's language, says whether a
// restart should be recommended after the privacy-settings dialog, and passes a regained focus on
// to the last dialog's handler.
class PrivacySettingsService : public Base::Service::SceneObjectService<PrivacySettingsService> {
public:
    static constexpr const char* kDefaultPrivacyPolicyBaseUrl =
        "https://www.rovlet.example/terms/privacy_policy";

    PrivacySettingsService();
    ~PrivacySettingsService() override;

    std::string PrivacyPolicyBaseUrl = kDefaultPrivacyPolicyBaseUrl;
    std::string DefaultPrivacyPolicyLanguageCode = "en";
    std::vector<std::string> PrivacyPolicySupportedLanguageCodes{"en", "ja"};

    // Remembers the confirmer, starts its handler's address fetch, watches for the page being
    // opened, and awaits the dialog. A confirmer without a handler is an ArgumentException.
    Engine::Task<> ConfirmAsync(std::shared_ptr<IPrivacySettingsConfirmer> confirmer);
    // The confirmer is required; its answer is dropped.
    Engine::Task<> ConfirmAsync(std::shared_ptr<IDataPrivacyNoticeConfirmer> confirmer);
    Engine::Task<> ConfirmAsync(std::shared_ptr<IRebootNoticeConfirmer> confirmer);

    // The data-privacy page was opened during the last privacy-settings dialog, or its consent
    // state changed; false before any.
    bool IsRebootRecomended();
    // BASE + "/" + the current language's code, or the default code for a language without a
    // page of its own.
    void OpenPrivacyPolicyPage();
    std::string GetPrivacyPolicyUrl();

    // Kept for platforms with a tracking prompt; this one has none.
    Engine::Task<> RequestATTrackingAuthorizationAsync(std::function<void(bool)> onCompleted);
    int GetATTrackingAuthorizationStatus() { return 3; }

    // The entry of the current language, else the first; null for an empty list. The pointer
    // points into `urls`.
    const Localize::LocalizedURL* SelectLocalizedURL(
        const std::vector<Localize::LocalizedURL>& urls);

protected:
    void OnApplicationFocus(bool focused) override;

private:
    std::shared_ptr<IPrivacySettingsConfirmer> privacySettingsConfirmer_;
    bool isDataPrivacyPageOpened_ = false;
    std::vector<Engine::Subscription> pageSubscriptions_;
};

}  // namespace Orvenna::Privacy
