#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "orvenna/base/Service.h"
#include "orvenna/privacy/IConfirmer.h"
#include "orvenna/privacy/IConsenter.h"

namespace Orvenna::Privacy {

// The user's answer to the consent question, stored as an int.
enum class GDPRStatus : int {
    NOT_SET = 0,
    CONSENT = 1,
    NOT_CONSENT = 2,
};

// The title's consent countries, "GDPRSettings": {"GDPRLocales": ["LI", ...]}: upper-case
// two-letter codes, compared exactly. Missing means the framework's list; an empty list means
// that no country asks.
class GDPRSettings {
public:
    // The list shipped with the framework: the EEA and the United Kingdom.
    static const std::vector<std::string>& DefaultGDPRLocales();
    static std::optional<std::vector<std::string>> GDPRLocales();
};

// The consent answer and the one gate that ads and analytics await. The state is read from and
// written to the settings store on every use, never cached, so that a change on any path is seen
// by the next call. Main thread only.
class GDPRService : public Base::Service::Service<GDPRService>, public IConsenter<GDPRStatus> {
public:
    GDPRStatus GetState();
    void Consent() override;
    void Refuse();
    bool Refused();
    // The device is in a consent country and no answer is stored.
    bool Needed() override;
    // CONSENT or NOT_SET.
    bool Truthy() override;
    bool Consented() override;
    bool Canceled() const override { return canceled_; }
    void SetCanceled(bool canceled) override { canceled_ = canceled; }
    // The device's own country (not the chosen one) is in the list.
    bool IsGDPRTargetLocale();

    // Asks when needed; an asking that ends without a yes stores NOT_CONSENT before the task
    // completes.
    Engine::Task<> ConfirmAsync(std::shared_ptr<IGDPRConfirmer> confirmer);
    // The consent gate (see ConsenterExtensions::HasConsentedDefaultAsync).
    Engine::Task<bool> HasConsentedAsync();

    // The list of an older settings type, which this program does not have: always false.
    static bool TryGetGDPRLocalesFromOldGDPRSettingsScript(std::vector<std::string>& locales);

private:
    void Store(GDPRStatus status);
    bool canceled_ = false;
};

}  // namespace Orvenna::Privacy
