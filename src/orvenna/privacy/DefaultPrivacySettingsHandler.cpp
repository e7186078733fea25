/*
 * Backs one privacy-settings dialog, passing the user's choice to GDPRService and looking up and
 * opening the data-privacy page. The fetch fills the address and announces it; opening the page
 * then sets a flag that the next regained focus uses up to request a settings refresh. Consent is
 * not copied here except for the state at construction, which serves as the baseline for detecting
 * a change.
 */
#include "orvenna/privacy/DefaultPrivacySettingsHandler.h"

#include "engine/async/TaskCompletionSource.h"
#include "orvenna/base/ServiceLocator.h"
#include "platform/DataPrivacy.h"
#include "platform/RunPlatform.h"

namespace Orvenna::Privacy {

using Base::Service::ServiceLocator;

DefaultPrivacySettingsHandler::DefaultPrivacySettingsHandler()
    : initialGDPRState_(ServiceLocator::Get<GDPRService>()->GetState()),
      onDataPrivacyUrlFetched_(std::make_unique<Engine::ReplaySubject<Engine::Unit>>()),
      onDataPrivacyPageOpened_(std::make_unique<Engine::Subject<Engine::Unit>>()) {}

bool DefaultPrivacySettingsHandler::IsOptOutPersonalData() {
    return ServiceLocator::Get<GDPRService>()->GetState() == GDPRStatus::NOT_CONSENT;
}

// Compares end states, not steps: CONSENT to NOT_CONSENT and back counts as unchanged, while
// NOT_SET to CONSENT counts as changed.
bool DefaultPrivacySettingsHandler::IsPersoanlDataPolicyChanged() {
    return initialGDPRState_ != ServiceLocator::Get<GDPRService>()->GetState();
}

Engine::Task<> DefaultPrivacySettingsHandler::FetchDataPrivacyUrlAsync() {
    if (!dataPrivacyUrl_.empty()) {
        onDataPrivacyUrlFetched_->OnNext(Engine::Unit{});
        co_return;
    }
    // Taken before the suspension, because afterwards `this` may be gone; the weak pointer lives
    // in the coroutine frame and can still be tested. A handler not owned by a shared_ptr yields
    // an empty one, so its answer is dropped as well.
    std::weak_ptr<DefaultPrivacySettingsHandler> self = weak_from_this();
    auto [success, text] = co_await InternalFetchDataPrivacyUrlAsync();
    if (!success || self.expired()) co_return;
    dataPrivacyUrl_ = std::move(text);
    onDataPrivacyUrlFetched_->OnNext(Engine::Unit{});
}

Engine::Task<std::pair<bool, std::string>>
DefaultPrivacySettingsHandler::InternalFetchDataPrivacyUrlAsync() {
    // Both callbacks hold copies of the source, so either can complete the task awaited below.
    // After suspending, this coroutine uses no member of the handler.
    Engine::TaskCompletionSource<std::pair<bool, std::string>> source;
    Platform::DataPrivacy(Platform::RunServiceLog())
        .FetchPrivacyUrl(
            [source](std::string url) mutable {
                source.TrySetResult(std::pair<bool, std::string>(true, std::move(url)));
            },
            [source](std::string reason) mutable {
                // A failure comes back as a value, not an exception, so check the flag before
                // using the text as an address.
                source.TrySetResult(std::pair<bool, std::string>(false, std::move(reason)));
            });
    co_return co_await source.GetTask();
}

void DefaultPrivacySettingsHandler::HandleDataPrivacyPageURL() {
    Platform::OpenRunUrl(dataPrivacyUrl_);
    // Set before subscribers are told. The engine's policy page below leaves the flag alone, so
    // coming back from that one triggers no refresh.
    dataPrivacyPageOpened_ = true;
    onDataPrivacyPageOpened_->OnNext(Engine::Unit{});
}

void DefaultPrivacySettingsHandler::HandleEnginePrivacyPolicyURL() {
    Platform::OpenRunUrl(EnginePrivacyPolicyUrl);
}

void DefaultPrivacySettingsHandler::HandlePersoanlDataCollectionPolicy(bool enabled) {
    GDPRService* gdpr = ServiceLocator::Get<GDPRService>();
    if (enabled) {
        gdpr->Consent();
    } else {
        gdpr->Refuse();
    }
}

void DefaultPrivacySettingsHandler::HanldeApplicationFocused() {
    if (!dataPrivacyPageOpened_) return;
    // Cleared first, so one opening gives one refresh and later focus changes do nothing.
    dataPrivacyPageOpened_ = false;
    // The engine's remotely delivered settings, refreshed at once.
    Platform::RunServiceLog().Write("remoteSettings", "ForceUpdate");
}

Engine::Observable<Engine::Unit>
DefaultPrivacySettingsHandler::OnDataPrivacyUrlFetchedAsObservable() {
    return onDataPrivacyUrlFetched_->AsObservable();
}

Engine::Observable<Engine::Unit>
DefaultPrivacySettingsHandler::OnDataPrivacyPageOpenedAsObservable() {
    return onDataPrivacyPageOpened_->AsObservable();
}

}  // namespace Orvenna::Privacy
