/*
 * Starts the event hub and its back-ends, then sends play time, A/B-test identifiers and game
 * actions through the hub. Pause, resume and quit drive a start and finish pair that shares
 * startPlayTime_ and isPlaytimeEventSent_, so a foreground period is reported once. The two
 * identifiers arrive differently: one by a subscription to remote configuration, the other by a
 * repeated check. Game events either call a hub method of their own or go through SendFormatted,
 * which writes the number into the key's text.
 */
#include "orvenna/game-framework/GFAnalyticsService.h"

#include <cmath>
#include <limits>

#include "engine/reactive/FrameStreams.h"
#include "engine/scene/Runtime.h"
#include "orvenna/adjust/AdjustService.h"
#include "orvenna/analytics/AnalyticsService.h"
#include "orvenna/analytics/AnalyticsSettings.h"
#include "orvenna/firebase/FirebaseAnalyticsService.h"
#include "orvenna/game-analytics/GameAnalyticsService.h"
#include "orvenna/game-framework/GFRemoteConfigService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/tenjin/TenjinService.h"

namespace Orvenna::GameFramework {
namespace {

using Analytics::AnalyticsSettings;
using Key = AnalyticsSettings::AnalyticsEventKey;

constexpr double kGameanalyticsCheckSec = 5;

Analytics::AnalyticsService& Hub() {
    return RequireService<Analytics::AnalyticsService>();
}

GFRemoteConfigService& RemoteConfig() {
    return RequireService<GFRemoteConfigService>();
}

double MonotonicNow() {
    return Engine::Runtime::Current().GetClock().Now();
}

// The key's table text formatted with one argument.
void SendFormatted(Key key, AnalyticsSettings::Argument argument) {
    Hub().SendEvent(key, AnalyticsSettings::Format(AnalyticsSettings::EventText(key), {argument}));
}

// Widens the number to 64 bits, the integer form in which the argument is built, and hands over to
// the overload above.
void SendFormatted(Key key, int number) {
    SendFormatted(key, AnalyticsSettings::Argument{static_cast<std::int64_t>(number)});
}

}  // namespace

void GFAnalyticsService::Initialize() {
    Hub().Initialize();
    InitializeBackendServices();
    StartMeasurementPlaytime();
    SendEventWithSubscriptionForABTestId();
    SendEventWithGameanalyticsABTestId();
}

// The back-ends start one after another. An exception from one leaves those after it unstarted and
// also skips the play-time measure and both A/B-test watches in Initialize.
void GFAnalyticsService::InitializeBackendServices() {
    RequireService<Firebase::Analytics::FirebaseAnalyticsService>().Initialize();
    RequireService<GameAnalytics::GameAnalyticsService>().Initialize();
    RequireService<Tenjin::TenjinService>().Initialize();
    RequireService<Adjust::AdjustService>().Initialize();
}

// Clears the sent flag together with the new start time. Without that, FinishMeasurementPlaytime
// would return early for each period after the first.
void GFAnalyticsService::StartMeasurementPlaytime() {
    startPlayTime_ = MonotonicNow();
    isPlaytimeEventSent_ = false;
}

// Pause and quit both end here. When a paused application quits, the flag set by the pause stops a
// second event, which would have counted the time in the background as play time.
void GFAnalyticsService::FinishMeasurementPlaytime() {
    if (isPlaytimeEventSent_) return;
    // Whole seconds only: 12.9 becomes 12. The limit is applied while the value is still a double,
    // because converting a double beyond the 32-bit range to an integer is undefined behaviour.
    const double seconds = std::trunc(MonotonicNow() - startPlayTime_);
    const double limit = std::numeric_limits<std::int32_t>::max();
    Hub().SendEvent(Key::PlayTimeSec, static_cast<std::int32_t>(seconds < limit ? seconds : limit));
    isPlaytimeEventSent_ = true;
}

// isPaused_ lets a resume count only after a pause; restarting the clock on a lone resume would
// throw away the time measured so far. Two pauses in a row send one event, since the sent flag is
// still set at the second.
void GFAnalyticsService::OnApplicationPause(bool paused) {
    if (paused) {
        FinishMeasurementPlaytime();
        isPaused_ = true;
    } else if (isPaused_) {
        StartMeasurementPlaytime();
        isPaused_ = false;
    }
}

void GFAnalyticsService::OnApplicationQuit() {
    FinishMeasurementPlaytime();
}

void GFAnalyticsService::SendEventWithSubscriptionForABTestId() {
    // Reads only services of the locator, so it may outlive this object.
    RemoteConfig()
        .OnABTestIdChangedAsObservable()
        .Subscribe([](int) {
            // The delivered number is ignored and the identifier is read from the configuration at
            // that moment. It is not compared with the last one sent, so two deliveries with the
            // same identifier send two events.
            const int id = RemoteConfig().GetFirebaseABTestId();
            if (id != 0) SendFormatted(Key::FirebaseABTestId, id);
        })
        .Detach();
}

void GFAnalyticsService::SendEventWithGameanalyticsABTestId() {
    // Unscaled time keeps the checks 5 s apart even when the game's time scale is slowed or zero.
    // If the remote flag comes on 12 s after the start, the check at 15 s judges the identifier.
    // The ticks go on afterwards and return at once on the judged flag. The callback uses this
    // object, so the subscription is tied to its life.
    Engine::Interval(kGameanalyticsCheckSec, Engine::TimeKind::Unscaled)
        .Subscribe([this](std::int64_t) {
            if (isJudgedGameanalyticsAbTestId_ || !RemoteConfig().GetRemoteDataFlag()) return;
            const std::string id = RemoteConfig().GetGameanalyticsABTestId();
            if (!id.empty())
                SendFormatted(Key::GameAnalyticsABTestId, AnalyticsSettings::Argument{id});
            isJudgedGameanalyticsAbTestId_ = true;
        })
        .AddTo(*this);
}

void GFAnalyticsService::SendEventForTutorialStart() {
    Hub().SendEventForTutorialStart();
}
void GFAnalyticsService::SendEventForTutorialComplete() {
    Hub().SendEventForTutorialComplete();
}
void GFAnalyticsService::SendEventForPlayStart(int level) {
    Hub().SendEventForPlayStart(level);
}
void GFAnalyticsService::SendEventForPlayComplete(int level) {
    Hub().SendEventForPlayComplete(level);
}
void GFAnalyticsService::SendEventForPlayCompleteSec(int level, int sec) {
    Hub().SendEventForPlaySec(level, sec);
}
// The rank travels in the hub's score event.
void GFAnalyticsService::SendEventForPlayCompleteRank(int level, int rank) {
    Hub().SendEventForPlayScore(level, rank);
}
// Kites are reported under the category "wing". The offer and the receipt must carry the same
// text, or the two can no longer be matched.
void GFAnalyticsService::SendEventForOfferKite(int itemId) {
    Hub().SendEventForRewardOffer("wing", itemId);
}
void GFAnalyticsService::SendEventForGetKite(int itemId) {
    Hub().SendEventForRewardReceive("wing", itemId);
}
// The spelling "avater" is part of the data sent. Changing it in one of the two methods would put
// offers and receipts into different categories.
void GFAnalyticsService::SendEventForOfferAvater(int itemId) {
    Hub().SendEventForRewardOffer("avater", itemId);
}
void GFAnalyticsService::SendEventForGetAvater(int itemId) {
    Hub().SendEventForRewardReceive("avater", itemId);
}
// Other colours have a category of their own, so they do not add to the "avater" receipts.
void GFAnalyticsService::SendEventForGetOtherColorsAvater(int itemId) {
    Hub().SendEventForRewardReceive("avater-color", itemId);
}
// Rovlets are reported as "board", here and in the receipt below.
void GFAnalyticsService::SendEventForOfferRovlet(int itemId) {
    Hub().SendEventForRewardOffer("board", itemId);
}
void GFAnalyticsService::SendEventForGetRovlet(int itemId) {
    Hub().SendEventForRewardReceive("board", itemId);
}
void GFAnalyticsService::SendEventForOfferCharacter(int characterId) {
    Hub().SendEventForRewardOffer("character", characterId);
}
void GFAnalyticsService::SendEventForGetCharacter(int characterId) {
    Hub().SendEventForRewardReceive("character", characterId);
}
void GFAnalyticsService::SendEventForOfferDance(int danceId) {
    Hub().SendEventForRewardOffer("dance", danceId);
}
void GFAnalyticsService::SendEventForGetDance(int danceId) {
    Hub().SendEventForRewardReceive("dance", danceId);
}
void GFAnalyticsService::SendEventForGetLoginBonus(int day) {
    SendFormatted(Key::LoginBonusDay, day);
}
void GFAnalyticsService::SendEventForStartChallengeRace(int raceId) {
    SendFormatted(Key::ChallengeStart, raceId);
}
void GFAnalyticsService::SendEventForClearedChallengeRace(int raceId) {
    SendFormatted(Key::ChallengeComplete, raceId);
}
void GFAnalyticsService::SendEventForFailedChallengeRace(int raceId) {
    SendFormatted(Key::ChallengeFailed, raceId);
}
// The number is handed over as the event's value, whereas the neighbouring events write theirs
// into the key's text.
void GFAnalyticsService::SendEventWithConversionValue(int conversionValue) {
    Hub().SendEvent(Key::ConversionValue, conversionValue);
}
void GFAnalyticsService::SendEventWithATTAuthorizationStatus(int status) {
    SendFormatted(Key::ATTStatus, status);
}

}  // namespace Orvenna::GameFramework
