/*
 * Decides whether the device's country requires a consent question, keeps the answer in the
 * settings store and supplies the predicates that ConsenterExtensions asks and waits on.
 * ConfirmAsync runs the dialog and stores its result; HasConsentedAsync, called elsewhere, can be
 * waiting meanwhile and sees that result through the store or the cancelled mark. Because a
 * refusal is also a stored answer, Consented() ends the wait and Truthy() decides its outcome.
 */
#include "orvenna/privacy/GDPRService.h"

#include <algorithm>

#include "engine/core/TitleSettings.h"
#include "engine/scene/RunTitleSettings.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/LocaleService.h"
#include "orvenna/privacy/ConsenterExtensions.h"
#include "orvenna/settings/SettingsService.h"

namespace Orvenna::Privacy {

using Base::Service::ServiceLocator;
using Settings::SettingsKey;
using Settings::SettingsService;

const std::vector<std::string>& GDPRSettings::DefaultGDPRLocales() {
    static const std::vector<std::string> locales{"LI", "IS", "NO", "AT", "BE", "BG", "HR", "CY",
                                                  "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU",
                                                  "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL",
                                                  "PT", "RO", "SK", "SI", "ES", "SE", "GB"};
    return locales;
}

std::optional<std::vector<std::string>> GDPRSettings::GDPRLocales() {
    // Tested first, so the title settings are only touched when the run has them.
    if (!Engine::HasRunTitleSettings()) return DefaultGDPRLocales();
    const Engine::TitleSettings& settings = Engine::RunTitleSettings();
    if (!settings.Has("GDPRSettings", "GDPRLocales")) return DefaultGDPRLocales();
    // A list that is present replaces the default one entirely; the two are not merged.
    return settings.GetStringList("GDPRSettings", "GDPRLocales");
}

GDPRStatus GDPRService::GetState() {
    const int stored = ServiceLocator::Get<SettingsService>()->GetInt(
        SettingsKey::GDPRStatus, static_cast<int>(GDPRStatus::NOT_SET));
    // Any unknown number, such as 7, reads as NOT_SET, so the question is asked again where it
    // applies.
    return stored == static_cast<int>(GDPRStatus::CONSENT)       ? GDPRStatus::CONSENT
           : stored == static_cast<int>(GDPRStatus::NOT_CONSENT) ? GDPRStatus::NOT_CONSENT
                                                                 : GDPRStatus::NOT_SET;
}

void GDPRService::Store(GDPRStatus status) {
    ServiceLocator::Get<SettingsService>()->SetInt(SettingsKey::GDPRStatus,
                                                   static_cast<int>(status));
}

void GDPRService::Consent() {
    Store(GDPRStatus::CONSENT);
}

void GDPRService::Refuse() {
    Store(GDPRStatus::NOT_CONSENT);
}

bool GDPRService::Refused() {
    return GetState() == GDPRStatus::NOT_CONSENT;
}

bool GDPRService::Needed() {
    return IsGDPRTargetLocale() && GetState() == GDPRStatus::NOT_SET;
}

bool GDPRService::Truthy() {
    const GDPRStatus state = GetState();
    // NOT_SET counts as yes because outside the consent countries nobody is asked and the gate
    // must still open. Inside them Needed() makes the gate wait before it gets here.
    return state == GDPRStatus::CONSENT || state == GDPRStatus::NOT_SET;
}

bool GDPRService::Consented() {
    // True for a refusal too: it means answered, not agreed.
    return GetState() != GDPRStatus::NOT_SET;
}

bool GDPRService::IsGDPRTargetLocale() {
    std::optional<std::vector<std::string>> locales = GDPRSettings::GDPRLocales();
    if (!locales) {
        std::vector<std::string> old;
        if (TryGetGDPRLocalesFromOldGDPRSettingsScript(old)) locales = std::move(old);
    }
    if (!locales || locales->empty()) return false;
    const std::string country =
        ServiceLocator::Get<Localize::LocaleService>()->GetDeviceLocaleCode();
    return std::find(locales->begin(), locales->end(), country) != locales->end();
}

Engine::Task<> GDPRService::ConfirmAsync(std::shared_ptr<IGDPRConfirmer> confirmer) {
    co_await ConsenterExtensions::ConfirmDefaultAsync<GDPRStatus>(this, std::move(confirmer));
    // The shared algorithm only marks a no, so it is stored here, and the question does not return
    // at the next start. If the confirmer throws, this line is not reached and the state stays
    // NOT_SET.
    if (Canceled()) Refuse();
}

Engine::Task<bool> GDPRService::HasConsentedAsync() {
    co_return co_await ConsenterExtensions::HasConsentedDefaultAsync<GDPRStatus>(this);
}

bool GDPRService::TryGetGDPRLocalesFromOldGDPRSettingsScript(std::vector<std::string>& locales) {
    locales.clear();
    return false;
}

}  // namespace Orvenna::Privacy
