/*
 * Settles which country the title runs as. GetLocale weighs the stored setting, the device's
 * country and the title's list on each call, and the list has the last word. SetLocale only writes
 * the setting, so a code it stores is checked when it is next read.
 */
#include "orvenna/localize/LocaleService.h"

#include <algorithm>

#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/Locales.h"
#include "orvenna/localize/LocalizeSettings.h"
#include "orvenna/settings/SettingsService.h"
#include "platform/Device.h"
#include "platform/RunPlatform.h"

namespace Orvenna::Localize {

using Base::Service::ServiceLocator;
using Settings::SettingsKey;
using Settings::SettingsService;

std::string LocaleServiceImplDesktop::GetLocaleCode() {
    return Platform::RunDevice().Country();
}

LocaleService::LocaleService() : impl_(std::make_unique<LocaleServiceImplDesktop>()) {}

// `impl` must not be null, since GetDeviceLocaleCode calls through it unchecked.
LocaleService::LocaleService(std::unique_ptr<LocaleServiceImpl> impl) : impl_(std::move(impl)) {}

std::vector<std::string> LocaleService::GetSupportedLocales() const {
    return LocaleSettings::SupportedLocales();
}

std::string LocaleService::GetLocaleName(const std::string& code) const {
    const Locales::Table& names = Locales::LocaleNames();
    if (const std::string* name = Locales::Find(names, code)) return *name;
    // Dereferenced without a check, so the name table has to keep its "US" row.
    return *Locales::Find(names, Locales::DefaultLocaleCode);
}

std::string LocaleService::GetLocale() {
    const std::string device = GetDeviceLocaleCode();
    std::string code =
        ServiceLocator::Get<SettingsService>()->GetString(SettingsKey::Locale, device);
    if (code.empty()) code = device;
    const std::vector<std::string> supported = GetSupportedLocales();
    // The match is exact, case included. With "JP" and "US" listed, a stored "FR" gives "US" even
    // on a device in "JP"; the default is returned whether or not the list holds it.
    return std::find(supported.begin(), supported.end(), code) != supported.end()
               ? code
               : std::string(Locales::DefaultLocaleCode);
}

void LocaleService::SetLocale(const std::string& code) {
    ServiceLocator::Get<SettingsService>()->SetString(SettingsKey::Locale, code);
}

}  // namespace Orvenna::Localize
