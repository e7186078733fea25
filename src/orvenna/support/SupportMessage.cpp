#include "orvenna/support/SupportMessage.h"

#include <iterator>

#include <fmt/format.h>

#include "orvenna/base/ApplicationService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/localize/LocaleService.h"
#include "orvenna/support/SupportSettings.h"
#include "platform/Device.h"
#include "platform/RunPlatform.h"

namespace Orvenna::Support {

using Base::Service::ServiceLocator;
using Localize::LanguageType;

Footer::Pairs Footer::CreateDefaultKeyValues() {
    const Platform::Device& device = Platform::RunDevice();
    auto* languages = ServiceLocator::Get<Localize::LanguageService>();
    return {
        {"Device", device.Model()},
        {"OS", device.OsVersion()},
        {"App",
         ServiceLocator::Get<Base::Application::ApplicationService>()->GetCurrentExternalVersion()},
        {"Language", languages->GetLanguageCode(languages->GetLanguage())},
        {"Locale", ServiceLocator::Get<Localize::LocaleService>()->GetDeviceLocaleCode()},
    };
}

std::string Footer::ToString() const {
    std::string text = "----- Do Not Edit -----\n";
    for (const auto& [key, value] : CreateDefaultKeyValues())
        fmt::format_to(std::back_inserter(text), "{}: {}\n", key, value);
    text += "\n";
    if (AdditionalKeyValues)
        for (const auto& [key, value] : *AdditionalKeyValues)
            fmt::format_to(std::back_inserter(text), "{}: {}\n", key, value);
    return text;
}

void Footer::Add(const std::string& key, const std::string& value) {
    if (!AdditionalKeyValues) AdditionalKeyValues.emplace();
    for (auto& pair : *AdditionalKeyValues) {
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    }
    AdditionalKeyValues->emplace_back(key, value);
}

void Footer::Add(const Pairs& pairs) {
    for (const auto& [key, value] : pairs) Add(key, value);
}

void Footer::Merge(const Footer& footer) {
    if (footer.AdditionalKeyValues) Add(*footer.AdditionalKeyValues);
}

std::string MailMessage::Escape(const std::string& text) {
    std::string escaped;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += fmt::format("%{:02X}", c);
        }
    }
    return escaped;
}

std::string MailMessage::ToURLScheme() const {
    return "mailto:" + To + "?subject=" + Escape(Subject) + "&body=" + Escape(Body);
}

const CategoryName* SupportMessage::GetCategoryName(LanguageType languageType) const {
    for (const CategoryName& name : categoryNames_)
        if (name.LanguageType == languageType) return &name;
    for (const CategoryName& name : categoryNames_)
        if (name.LanguageType == LanguageType::ENGLISH) return &name;
    return nullptr;
}

std::string SupportMessage::CreateSubject(LanguageType languageType) const {
    const CategoryName* name = GetCategoryName(languageType);
    return "[" + SupportSettings::GetProductName().value_or("") + " " +
           SupportSettings::GetShortPlatformName() + "] " + (name ? name->Name : "");
}

std::string SupportMessage::CreateBody(LanguageType languageType) const {
    const Body* body = SupportSettings::GetBody(languageType);
    return (body ? body->Value : "") + "\n\n" + Footer.ToString() + "\n";
}

MailMessage SupportMessage::ToMailMessage(LanguageType languageType) const {
    return {SupportSettings::GetTo().value_or(""), CreateSubject(languageType),
            CreateBody(languageType)};
}

}  // namespace Orvenna::Support
