#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/reactive/ReplaySubject.h"
#include "engine/reactive/Subject.h"
#include "orvenna/privacy/GDPRService.h"
#include "orvenna/privacy/IPrivacySettingsHandler.h"

namespace Orvenna::Privacy {

// The handler of one privacy-settings dialog: consent through the GDPR service, the data-privacy
// page's address from the platform's data-privacy service, and a refresh of the remotely
// delivered settings when the user comes back from that page.
// Make it with std::make_shared: a fetch that ends after the handler is gone is dropped.
class DefaultPrivacySettingsHandler
    : public IPrivacySettingsHandler,
      public std::enable_shared_from_this<DefaultPrivacySettingsHandler> {
public:
    static constexpr std::string_view EnginePrivacyPolicyUrl =
        "https://engine.example/legal/privacy-policy";

    // Remembers the stored consent state of this moment.
    DefaultPrivacySettingsHandler();

    bool IsOptOutPersonalData() override;
    bool IsPersoanlDataPolicyChanged() override;
    // Notifies at once when the address is known; else fetches it once: on success keeps it and
    // notifies, on failure does nothing. Never completes when the platform never answers.
    Engine::Task<> FetchDataPrivacyUrlAsync() override;
    void HandleDataPrivacyPageURL() override;
    void HandleEnginePrivacyPolicyURL() override;
    void HandlePersoanlDataCollectionPolicy(bool enabled) override;
    void HanldeApplicationFocused() override;
    // Replays: a late subscriber still hears of an address fetched before.
    Engine::Observable<Engine::Unit> OnDataPrivacyUrlFetchedAsObservable() override;
    Engine::Observable<Engine::Unit> OnDataPrivacyPageOpenedAsObservable() override;

    const std::string& DataPrivacyUrl() const { return dataPrivacyUrl_; }
    void SetDataPrivacyUrl(std::string url) { dataPrivacyUrl_ = std::move(url); }

    // The platform's answer: (true, address) or (false, reason).
    Engine::Task<std::pair<bool, std::string>> InternalFetchDataPrivacyUrlAsync();

private:
    GDPRStatus initialGDPRState_;
    std::string dataPrivacyUrl_;
    bool dataPrivacyPageOpened_ = false;
    std::unique_ptr<Engine::ReplaySubject<Engine::Unit>> onDataPrivacyUrlFetched_;
    std::unique_ptr<Engine::Subject<Engine::Unit>> onDataPrivacyPageOpened_;
};

}  // namespace Orvenna::Privacy
