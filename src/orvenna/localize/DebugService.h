#pragma once

#include "engine/async/Task.h"
#include "orvenna/base/Service.h"

namespace Orvenna::Localize {

// The localization pages of the debug menu: "Change Languages" switches the language and reloads
// the texts at once; "Change Locale" stores the country and nothing else.
class DebugService : public Base::Service::Service<DebugService> {
public:
    // Adds both pages the first time; nothing afterwards.
    void Initialize();
    bool IsInitialized() const { return isInitialized_; }

    void AddChangeLanguagesDebugMenu();
    void AddChangeLocaleDebugMenu();
    // Reloads the current language: the export in debug builds, else the file.
    Engine::Task<> ReloadLocalizedTextAsync();

private:
    bool isInitialized_ = false;
};

}  // namespace Orvenna::Localize
