#pragma once

#include <memory>
#include <string>

#include "orvenna/base/Service.h"

namespace Orvenna::Base::Application {

// What the platform answers about the application.
class ApplicationServiceImpl {
public:
    virtual ~ApplicationServiceImpl() = default;
    virtual std::string GetCurrentExternalVersion() = 0;
    virtual std::string GetCurrentInternalVersion() = 0;
    virtual std::string GetApplicationStoreUrl() = 0;
    virtual std::string GetReviewStoreUrl() = 0;
};

// The desktop's answers, through the application plugin; a new plugin for every call.
class ApplicationServiceImplDesktop final : public ApplicationServiceImpl {
public:
    std::string GetCurrentExternalVersion() override;
    std::string GetCurrentInternalVersion() override;
    std::string GetApplicationStoreUrl() override;
    // The same page as the store page.
    std::string GetReviewStoreUrl() override;
};

// The application's versions and store page.
class ApplicationService : public Service::Service<ApplicationService> {
public:
    ApplicationService();
    // For tests and ports: another platform's answers.
    explicit ApplicationService(std::unique_ptr<ApplicationServiceImpl> impl);

    // The version shown to the user, "1.0.0".
    std::string GetCurrentExternalVersion() { return impl_->GetCurrentExternalVersion(); }
    // The build number as decimal digits, or empty text.
    std::string GetCurrentInternalVersion() { return impl_->GetCurrentInternalVersion(); }
    std::string GetApplicationStoreUrl() { return impl_->GetApplicationStoreUrl(); }
    std::string GetReviewStoreUrl() { return impl_->GetReviewStoreUrl(); }

private:
    std::unique_ptr<ApplicationServiceImpl> impl_;
};

}  // namespace Orvenna::Base::Application
