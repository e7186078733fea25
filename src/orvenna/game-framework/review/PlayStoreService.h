#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "orvenna/base/Service.h"

namespace Orvenna::PlayStore {

// What the store hands back for one review flow.
struct ReviewInfo {
    std::string flowId;
};

// The outcome of asking the store for a review flow: an error code, or the flow's information.
struct ReviewFlowRequest {
    int errorCode = 0;
    std::optional<ReviewInfo> info;
};

// The store's in-app review library. The desktop stand-in writes each call to the service log;
// there it always grants a flow and shows nothing.
class ReviewManager {
public:
    virtual ~ReviewManager() = default;
    virtual Engine::Task<ReviewFlowRequest> RequestReviewFlowAsync();
    // Its end is awaited; it tells nothing back.
    virtual Engine::Task<> LaunchReviewFlowAsync(ReviewInfo info);
};

// The store's own review screen on Android.
class PlayStoreService : public Base::Service::Service<PlayStoreService> {
public:
    // The least OS version (major.minor as a number) that has the store's review screen.
    static constexpr float NativeRviewSupportedMinIosVersion = 5.0f;

    PlayStoreService();
    explicit PlayStoreService(std::unique_ptr<ReviewManager> reviewManager);

    // The device's OS version read as one decimal number ("8.1" yes, "8.1.0" no) is at least
    // the minimum. An unreadable version answers false.
    bool IsSupportedStoreReview();
    // Starts the store's review in the background and returns at once. A failure of the flow
    // reaches the handler of unobserved task failures.
    void RequestStoreReview();

private:
    Engine::Task<> RequestStoreReviewAsync();

    std::unique_ptr<ReviewManager> reviewManager_;
};

}  // namespace Orvenna::PlayStore
