/*
 * Counts the vibration lines in a run's service log to see which cues ask for one, and checks the
 * sound volume with and without a stored value.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/common/GameAVPlayer.h"
#include "app/services/AVPlayerService.h"
#include "engine/core/Preferences.h"
#include "engine/scene/RunPreferences.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/ServiceLocator.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

namespace {

int VibrationLines(const Testing::FrameworkRun& run) {
    const auto lines = run.ServiceLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("\"sdk\":\"vibration\"") != std::string::npos;
    }));
}

// Each cue asks for its vibration at once, unless the player switched vibration off; the
// cues without one ask for none.
TEST(CueTest, CuesVibrateUnlessVibrationIsOff) {
    // Declared before the run, so that the folder object is destroyed after it.
    Testing::TemporaryFolder data;
    Testing::FrameworkRun run(data.Path());
    auto& cues = Engine::SceneObject::Create("Cues").AddComponent<App::Common::GameAVPlayer>();
    cues.Slide();
    cues.CountDown();
    cues.GoalSuccess();  // a sound alone
    // One line each from Slide and CountDown.
    EXPECT_EQ(VibrationLines(run), 2);
    // Tap goes through the service instead of the component and adds the third line to the same
    // log.
    Orvenna::Base::Service::ServiceLocator::Get<App::Services::AVPlayerService>()->Tap();
    EXPECT_EQ(VibrationLines(run), 3);
    // Changed while the cues already exist, so the setting has to take effect on a live component
    // for the count to stay at 3.
    Engine::RunPreferences().SetInt("orvenna_av_vibration", 0);
    cues.Slide();
    EXPECT_EQ(VibrationLines(run), 3);
    EXPECT_FLOAT_EQ(cues.GetSEVolume(), 1) << "nothing stored";
    Engine::RunPreferences().SetFloat("orvenna_av_se", 0);
    EXPECT_FLOAT_EQ(cues.GetSEVolume(), 0);
}

}  // namespace
