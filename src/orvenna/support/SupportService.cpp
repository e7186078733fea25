/*
 * Chooses the language of a support mail, lets the message build itself in it, and opens the
 * result as a mailto address. It also hands out the run's shared messages with the common footer
 * merged in.
 */
#include "orvenna/support/SupportService.h"

#include <algorithm>

#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/support/SupportSettings.h"
#include "platform/RunPlatform.h"

namespace Orvenna::Support {

using Base::Service::ServiceLocator;
using Localize::LanguageType;

void MailService::SendMailByExternalApp(const MailMessage& message) {
    Platform::OpenRunUrl(message.ToURLScheme());
}

bool SupportService::IsSupportLanguage(LanguageType languageType) const {
    const auto& languages = Constants::SupportLanguageTypes();
    return std::find(languages.begin(), languages.end(), languageType) != languages.end();
}

std::vector<std::shared_ptr<SupportMessage>> SupportService::GetSupporMessages() {
    std::vector<std::shared_ptr<SupportMessage>>* messages = SupportSettings::GetSupportMessages();
    if (!messages) return {};
    // Merging replaces values by key, so repeated calls add no duplicates, but a pair since taken
    // out of CommonFooter stays in the messages.
    for (const auto& message : *messages) message->Footer.Merge(CommonFooter);
    return *messages;
}

void SupportService::SendMailByExternalApp(const SupportMessage& supportMessage) {
    LanguageType language = ServiceLocator::Get<Localize::LanguageService>()->GetLanguage();
    // Settled once here, so subject and body fall back to English together.
    if (!IsSupportLanguage(language)) language = LanguageType::ENGLISH;
    ServiceLocator::Get<MailService>()->SendMailByExternalApp(
        supportMessage.ToMailMessage(language));
}

}  // namespace Orvenna::Support
