#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "orvenna/base/Service.h"

namespace Orvenna::GameFramework::Review {

// One way of asking for a review: true when the player chose to review.
class IGFRequester {
public:
    virtual ~IGFRequester() = default;
    virtual Engine::Task<bool> RequestAsync() = 0;
};

class GFIReviewRequester : public IGFRequester {
public:
    virtual void SetAppIconTextureAddress(std::string address) = 0;
};

// When to ask for a review: while enabled, at most once per interval, and never again for an
// internal version the player has reviewed. Both dates live in the settings store.
class ReviewService : public Base::Service::Service<ReviewService> {
public:
    const std::string& AppIconTextureAddress() const { return appIconTextureAddress_; }
    void SetAppIconTextureAddress(std::string address) {
        appIconTextureAddress_ = std::move(address);
    }

    // Finishes at once when the requester is null or CanRequest is false. Otherwise the request
    // time is stored before anything is asked, then the requester asks; a yes marks the current
    // version reviewed. A version that is not a number faults the task before anything is stored.
    virtual Engine::Task<> RequestAsync(std::shared_ptr<GFIReviewRequester> requester);
    // IsReviewEnabled, enough time passed and the current version not reviewed, tested in this
    // order until one decides.
    virtual bool CanRequest();

    bool IsReviewEnabled();
    // Strictly more than the interval since the stored request time.
    bool HasPassedEnoughTimeFromLatestRequest();
    // Always true for an empty internal version.
    bool HasReviewedCurrentVersion();
    void UpdateLatestRequestTime();
    void UpdateReviewedCurrentVersion();

    // The device's local date and time counted as if it were UTC, in whole seconds since 1970.
    static std::int64_t Now();
    // The application's internal version as a number; 0 for an empty one. Throws
    // FormatException for another text.
    static int CurrentInternalVersion();

private:
    std::string appIconTextureAddress_;
};

}  // namespace Orvenna::GameFramework::Review
