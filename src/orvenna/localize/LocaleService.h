#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvenna/base/Service.h"

namespace Orvenna::Localize {

// What the platform reports as the device's country.
class LocaleServiceImpl {
public:
    virtual ~LocaleServiceImpl() = default;
    // The country code as the device gives it ("JP"); its case is the device's.
    virtual std::string GetLocaleCode() = 0;
};

// The desktop's answer: the run's device's country.
class LocaleServiceImplDesktop final : public LocaleServiceImpl {
public:
    std::string GetLocaleCode() override;
};

// The current country: the stored choice, else the device's, limited to the title's countries
// (anything else is "US"). Nothing is cached.
class LocaleService : public Base::Service::Service<LocaleService> {
public:
    LocaleService();
    explicit LocaleService(std::unique_ptr<LocaleServiceImpl> impl);

    // The title's countries in display order; empty when the title lists none.
    std::vector<std::string> GetSupportedLocales() const;
    // The English name; "United States" for a code without one.
    std::string GetLocaleName(const std::string& code) const;
    std::string GetDeviceLocaleCode() { return impl_->GetLocaleCode(); }

    std::string GetLocale();
    // Stores the code as given, saved at once.
    void SetLocale(const std::string& code);

private:
    std::unique_ptr<LocaleServiceImpl> impl_;
};

}  // namespace Orvenna::Localize
