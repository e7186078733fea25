/*
 * Tells whether the device can show the store's review screen and runs that flow in two awaited
 * steps: the manager first grants a flow, then launches it with the information it handed back.
 * The caller of RequestStoreReview waits for neither step.
 */
#include "orvenna/game-framework/review/PlayStoreService.h"

#include "engine/core/Parse.h"
#include "orvenna/base/DeviceService.h"
#include "orvenna/game-framework/RequireService.h"
#include "platform/RunPlatform.h"
#include "platform/ServiceLog.h"

namespace Orvenna::PlayStore {

Engine::Task<ReviewFlowRequest> ReviewManager::RequestReviewFlowAsync() {
    Platform::RunServiceLog().Write("review", "RequestReviewFlow");
    co_return ReviewFlowRequest{0, ReviewInfo{"desktop"}};
}

Engine::Task<> ReviewManager::LaunchReviewFlowAsync(ReviewInfo info) {
    Platform::RunServiceLog().Write("review", "LaunchReviewFlow", {info.flowId});
    co_return;
}

PlayStoreService::PlayStoreService() : PlayStoreService(std::make_unique<ReviewManager>()) {}

PlayStoreService::PlayStoreService(std::unique_ptr<ReviewManager> reviewManager)
    : reviewManager_(std::move(reviewManager)) {}

bool PlayStoreService::IsSupportedStoreReview() {
    const std::string version =
        GameFramework::RequireService<Base::Device::DeviceService>().GetOSVersion();
    float number = 0;
    // TryFloat has to succeed before number means anything. "8.1" gives 8.1 and passes the minimum
    // of 5.0, while "4.4" does not.
    if (!Engine::Parse::TryFloat(version, number)) return false;
    return number >= NativeRviewSupportedMinIosVersion;
}

void PlayStoreService::RequestStoreReview() {
    RequestStoreReviewAsync().Forget();
}

Engine::Task<> PlayStoreService::RequestStoreReviewAsync() {
    const ReviewFlowRequest request = co_await reviewManager_->RequestReviewFlowAsync();
    // An error code or missing information ends the flow quietly. The launch below dereferences
    // info, so it must not be reached without one.
    if (request.errorCode != 0 || !request.info) co_return;
    co_await reviewManager_->LaunchReviewFlowAsync(*request.info);
}

}  // namespace Orvenna::PlayStore
