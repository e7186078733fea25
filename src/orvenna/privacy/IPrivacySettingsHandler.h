#pragma once

#include "engine/async/Task.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

namespace Orvenna::Privacy {

// What the privacy-settings dialog does to the consent state and the data-privacy page.
class IPrivacySettingsHandler {
public:
    virtual ~IPrivacySettingsHandler() = default;
    // The stored state is NOT_CONSENT.
    virtual bool IsOptOutPersonalData() = 0;
    // The stored state differs from the one when the handler was made.
    virtual bool IsPersoanlDataPolicyChanged() = 0;
    // Makes the data-privacy page's address known (OnDataPrivacyUrlFetchedAsObservable).
    virtual Engine::Task<> FetchDataPrivacyUrlAsync() = 0;
    virtual void HandleDataPrivacyPageURL() = 0;
    virtual void HandleEnginePrivacyPolicyURL() = 0;
    // True stores CONSENT, false NOT_CONSENT.
    virtual void HandlePersoanlDataCollectionPolicy(bool enabled) = 0;
    virtual void HanldeApplicationFocused() = 0;
    virtual Engine::Observable<Engine::Unit> OnDataPrivacyUrlFetchedAsObservable() = 0;
    virtual Engine::Observable<Engine::Unit> OnDataPrivacyPageOpenedAsObservable() = 0;
};

}  // namespace Orvenna::Privacy
