/*
 * Decides whether a review may be asked for now, and remembers the time of the last request and
 * the last reviewed version in the settings store. RequestAsync ties this together: it checks
 * CanRequest, stores the time, lets the requester ask, and stores the version only after a yes.
 */
#include "orvenna/game-framework/review/ReviewService.h"

#include <ctime>

#include "engine/core/Parse.h"
#include "engine/scene/Runtime.h"
#include "orvenna/base/ApplicationService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/game-framework/review/GFReviewSettings.h"
#include "orvenna/settings/SettingsService.h"

namespace Orvenna::GameFramework::Review {
namespace {

Settings::SettingsService& Store() {
    return RequireService<Settings::SettingsService>();
}

// Rounds towards minus infinity, where C++ division rounds towards zero: -1500 by 1000 gives -1 -
// 1 = -2. The divisor must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

std::int64_t ReviewService::Now() {
    const std::int64_t utc =
        FloorDiv(Engine::Runtime::Current().GetClock().UtcMilliseconds(), 1000);
    const auto seconds = static_cast<std::time_t>(utc);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is the local offset in seconds east of UTC: at two hours east, 7200 is added.
    return utc + local.tm_gmtoff;
}

int ReviewService::CurrentInternalVersion() {
    const std::string version =
        RequireService<Base::Application::ApplicationService>().GetCurrentInternalVersion();
    return version.empty() ? 0 : Engine::Parse::Int32(version);
}

bool ReviewService::IsReviewEnabled() {
    return GFReviewSettings::Enabled();
}

bool ReviewService::HasPassedEnoughTimeFromLatestRequest() {
    const std::int64_t latest = Store().GetInt(Settings::SettingsKey::LatestReviewRequestTime, 0);
    // With an interval of 3600, a difference of 3600 is still too early and 3601 is enough. A
    // missing entry counts as time 0.
    return Now() - latest > static_cast<std::int64_t>(GFReviewSettings::IntervalSec());
}

bool ReviewService::HasReviewedCurrentVersion() {
    // A missing entry reads as 0, so an empty internal version, also 0, counts as reviewed and
    // CanRequest refuses. A stored 12 also covers version 11.
    return Store().GetInt(Settings::SettingsKey::LatestReviewedVersion, 0) >=
           CurrentInternalVersion();
}

void ReviewService::UpdateLatestRequestTime() {
    Store().SetInt(Settings::SettingsKey::LatestReviewRequestTime, static_cast<int>(Now()));
}

void ReviewService::UpdateReviewedCurrentVersion() {
    Store().SetInt(Settings::SettingsKey::LatestReviewedVersion, CurrentInternalVersion());
}

bool ReviewService::CanRequest() {
    return IsReviewEnabled() && HasPassedEnoughTimeFromLatestRequest() &&
           !HasReviewedCurrentVersion();
}

Engine::Task<> ReviewService::RequestAsync(std::shared_ptr<GFIReviewRequester> requester) {
    if (!requester || !CanRequest()) co_return;
    // Stored before the await, so a second call while the dialog is still open is held back by the
    // interval.
    UpdateLatestRequestTime();
    requester->SetAppIconTextureAddress(appIconTextureAddress_);
    const bool reviewed = co_await requester->RequestAsync();
    if (reviewed) UpdateReviewedCurrentVersion();
}

}  // namespace Orvenna::GameFramework::Review
