/*
 * Fills two debug menu pages with one item per supported language or locale; tapping an item
 * writes the choice to its service. The lists are read once, when the pages are added, so later
 * changes to them don't reach the menu. The language, locale and debug menu services are used
 * without a null test and have to be registered before Initialize.
 */
#include "orvenna/localize/DebugService.h"

#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/localize/LocaleService.h"
#include "orvenna/localize/LocalizationService.h"

namespace Orvenna::Localize {

using Base::DebugMenu::DebugMenu;
using Base::DebugMenu::DebugMenuService;
using Base::Service::ServiceLocator;

void DebugService::Initialize() {
    // The guard is only here: calling either Add method directly adds its page again.
    if (isInitialized_) return;
    isInitialized_ = true;
    AddChangeLanguagesDebugMenu();
    AddChangeLocaleDebugMenu();
}

void DebugService::AddChangeLanguagesDebugMenu() {
    LanguageService* languages = ServiceLocator::Get<LanguageService>();
    std::vector<std::shared_ptr<DebugMenu::IItem>> items;
    for (LanguageType type : languages->GetSupportedLanguages()) {
        // The action keeps a pointer to this service, which therefore has to outlive the menu
        // item. The language service is looked up anew at each tap.
        items.push_back(std::make_shared<DebugMenu::Item>(
            languages->GetLanguageName(type),
            DebugMenu::IItem::EntryAction([this, type](DebugMenu::IItem&) {
                ServiceLocator::Get<LanguageService>()->SetLanguage(type);
                // The choice has to be stored first, because the reload asks the language service
                // for the current language.
                ReloadLocalizedTextAsync().Forget();
            }),
            false));
    }
    ServiceLocator::Get<DebugMenuService>()->AddDebugMenu(
        DebugMenu("Change Languages", std::move(items)));
}

void DebugService::AddChangeLocaleDebugMenu() {
    LocaleService* locales = ServiceLocator::Get<LocaleService>();
    std::vector<std::shared_ptr<DebugMenu::IItem>> items;
    for (const std::string& code : locales->GetSupportedLocales()) {
        // The code is captured by value, since the loop's reference ends long before a tap.
        items.push_back(std::make_shared<DebugMenu::Item>(
            locales->GetLocaleName(code), DebugMenu::IItem::EntryAction([code](DebugMenu::IItem&) {
                ServiceLocator::Get<LocaleService>()->SetLocale(code);
            }),
            false));
    }
    ServiceLocator::Get<DebugMenuService>()->AddDebugMenu(
        DebugMenu("Change Locale", std::move(items)));
}

Engine::Task<> DebugService::ReloadLocalizedTextAsync() {
    LocalizationService* localization = ServiceLocator::Get<LocalizationService>();
    const LanguageType language = ServiceLocator::Get<LanguageService>()->GetLanguage();
    if (Debug::isDebugBuild()) {
        co_await localization->LoadLocalizedTextFromLMSAsync(language);
    } else {
        co_await localization->LoadLocalizedTextAsync(language);
    }
}

}  // namespace Orvenna::Localize
