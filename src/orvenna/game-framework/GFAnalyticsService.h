#pragma once

#include <string>

#include "orvenna/base/Service.h"

namespace Orvenna::GameFramework {

// Starts analytics at the title set-up and sends the framework's own events: the play time of
// each foreground period, and the A/B-test identifiers of the two remote-configuration
// back-ends. The helpers below forward game events to the hub, which holds every event until
// the user's consent is known. Play time is measured on the runtime's monotonic clock, so a
// calendar set back cannot make it negative. Main loop only.
class GFAnalyticsService : public Base::Service::SceneObjectService<GFAnalyticsService> {
public:
    // Once, from the title set-up: the hub, its four back-ends, the play-time measure and the
    // two A/B-test watches.
    void Initialize();

    // For the rest of the run: each fetched "FBAbTestId" sends "ab_test_id_NNN" with the
    // configured identifier, unless that is 0.
    void SendEventWithSubscriptionForABTestId();
    // Every 5 s while this object lives: once "GARemoteFlag" is on, the GameAnalytics identifier
    // is judged once; a non-empty one sends "ga_ab_test_id_" + identifier, an empty one nothing,
    // ever.
    void SendEventWithGameanalyticsABTestId();

    void SendEventForTutorialStart();
    void SendEventForTutorialComplete();
    void SendEventForPlayStart(int level);
    void SendEventForPlayComplete(int level);
    void SendEventForPlayCompleteSec(int level, int sec);
    void SendEventForPlayCompleteRank(int level, int rank);
    void SendEventForOfferKite(int itemId);
    void SendEventForGetKite(int itemId);
    void SendEventForOfferAvater(int itemId);
    void SendEventForGetAvater(int itemId);
    void SendEventForGetOtherColorsAvater(int itemId);
    void SendEventForOfferRovlet(int itemId);
    void SendEventForGetRovlet(int itemId);
    void SendEventForOfferCharacter(int characterId);
    void SendEventForGetCharacter(int characterId);
    void SendEventForOfferDance(int danceId);
    void SendEventForGetDance(int danceId);
    void SendEventForGetLoginBonus(int day);
    void SendEventForStartChallengeRace(int raceId);
    void SendEventForClearedChallengeRace(int raceId);
    void SendEventForFailedChallengeRace(int raceId);
    void SendEventWithConversionValue(int conversionValue);
    void SendEventWithATTAuthorizationStatus(int status);

protected:
    // A pause ends the foreground period and sends its play time; a resume after a pause starts
    // a new one. A resume without a pause before it does nothing.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void InitializeBackendServices();
    void StartMeasurementPlaytime();
    void FinishMeasurementPlaytime();

    // Seconds on the runtime's monotonic clock.
    double startPlayTime_ = 0;
    bool isPaused_ = false;
    bool isPlaytimeEventSent_ = false;
    bool isJudgedGameanalyticsAbTestId_ = false;
};

}  // namespace Orvenna::GameFramework
