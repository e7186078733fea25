#pragma once

#include <memory>
#include <vector>

#include "orvenna/base/Service.h"
#include "orvenna/support/SupportMessage.h"

namespace Orvenna::Support {

// Hands a mail to the device's mail application; nothing is sent by the program.
class MailService : public Base::Service::Service<MailService> {
public:
    // Opens the mailto address; nothing comes back.
    void SendMailByExternalApp(const MailMessage& message);
};

// The support mail: categories with a footer common to all, and the mail in the desk's language.
class SupportService : public Base::Service::Service<SupportService> {
public:
    bool IsSupportLanguage(Localize::LanguageType languageType) const;
    // The settings' messages with CommonFooter merged into each; the same objects every call.
    std::vector<std::shared_ptr<SupportMessage>> GetSupporMessages();
    // In the current language when the desk answers in it, else in English.
    void SendMailByExternalApp(const SupportMessage& supportMessage);

    Footer CommonFooter;
};

}  // namespace Orvenna::Support
