#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvenna/base/Service.h"
#include "orvenna/localize/LanguageType.h"

namespace Orvenna::Localize {

// What the platform reports as the device's language.
class LanguageServiceImpl {
public:
    virtual ~LanguageServiceImpl() = default;
    // A code in the form of the language table: "ja", "zh-Hans", "pt-BR".
    virtual std::string GetLanguageCode() = 0;
};

// The desktop's answer, from the run's device: its language subtag, with Chinese written by
// script (zh-Hant for TW, HK and MO, else zh-Hans) and Spanish and Portuguese by the regions
// the table knows (es-MX, pt-BR).
class LanguageServiceImplDesktop final : public LanguageServiceImpl {
public:
    std::string GetLanguageCode() override;
    static std::string CodeFor(const std::string& language, const std::string& country);
};

// The current language: the stored choice, else the device's, limited to the title's enabled
// languages (anything else is ENGLISH). Nothing is cached: every call asks the device and the
// settings store anew.
class LanguageService : public Base::Service::Service<LanguageService> {
public:
    LanguageService();
    // For tests and ports: another platform's answers.
    explicit LanguageService(std::unique_ptr<LanguageServiceImpl> impl);

    // The title's enabled languages, in order; empty when the title lists none.
    std::vector<LanguageType> GetSupportedLanguages() const;
    // The language's own name ("日本語"); English's for a value outside the table.
    std::string GetLanguageName(LanguageType type) const;
    // "zh-Hans"; English's code for a value outside the table.
    std::string GetLanguageCode(LanguageType type) const;
    // The first language whose code equals `languageCode` exactly (case counts); else ENGLISH.
    LanguageType GetLanguageType(const std::string& languageCode) const;
    std::string GetDeviceLanguageCode() { return impl_->GetLanguageCode(); }

    LanguageType GetLanguage();
    // Stores the language's code, saved at once; no check against the enabled list, no reload.
    void SetLanguage(LanguageType type);

private:
    std::unique_ptr<LanguageServiceImpl> impl_;
};

}  // namespace Orvenna::Localize
