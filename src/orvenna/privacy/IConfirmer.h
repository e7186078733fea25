/*
 * Defines the awaitable yes-or-no dialog and a separate type for each kind, so that overloads such
 * as PrivacySettingsService::ConfirmAsync are chosen by the confirmer's type.
 */
#pragma once

#include <string>

#include "engine/async/Task.h"

namespace Orvenna::Privacy {

class IPrivacySettingsHandler;

// One dialog as one awaitable answer: true when the user accepted.
class IConfirmer {
public:
    virtual ~IConfirmer() = default;
    virtual Engine::Task<bool> ConfirmAsync() = 0;
};

class IGDPRConfirmer : public IConfirmer {};
class IDataPrivacyNoticeConfirmer : public IConfirmer {};
class IRebootNoticeConfirmer : public IConfirmer {};

class IPrivacySettingsConfirmer : public IConfirmer {
public:
    // A raw pointer without ownership transfer; PrivacySettingsService::ConfirmAsync rejects null.
    virtual IPrivacySettingsHandler* PrivacySettingsHandler() const = 0;
};

class IAgreementConfirmer : public IConfirmer {
public:
    virtual void SetAppIconTextureAddress(std::string address) = 0;
};

}  // namespace Orvenna::Privacy
