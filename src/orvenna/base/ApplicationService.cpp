/*
 * Answers questions about the application's versions and store page by passing them through a
 * replaceable platform object to a plugin.
 */
#include "orvenna/base/ApplicationService.h"

#include "engine/scene/RunTitleSettings.h"
#include "platform/ApplicationPlugin.h"
#include "platform/RunPlatform.h"

namespace Orvenna::Base::Application {

namespace {
// Built anew for each question, so every answer starts from the device and title settings as they
// are at that call.
Platform::ApplicationPlugin NewPlugin() {
    return Platform::ApplicationPlugin(Platform::RunDevice(), Engine::RunTitleSettings(),
                                       Platform::RunServiceLog());
}
}  // namespace

std::string ApplicationServiceImplDesktop::GetCurrentExternalVersion() {
    return NewPlugin().GetCurrentExternalVersion();
}
std::string ApplicationServiceImplDesktop::GetCurrentInternalVersion() {
    return NewPlugin().GetCurrentInternalVersion();
}
std::string ApplicationServiceImplDesktop::GetApplicationStoreUrl() {
    return NewPlugin().GetApplicationStoreUrl();
}
std::string ApplicationServiceImplDesktop::GetReviewStoreUrl() {
    return NewPlugin().GetApplicationStoreUrl();
}

ApplicationService::ApplicationService()
    : ApplicationService(std::make_unique<ApplicationServiceImplDesktop>()) {}

// The header's getters use impl_ without a check, so it must not be null, unlike the one
// VibrationService takes.
ApplicationService::ApplicationService(std::unique_ptr<ApplicationServiceImpl> impl)
    : impl_(std::move(impl)) {}

}  // namespace Orvenna::Base::Application
