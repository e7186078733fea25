/*
 * Checks vibration by what reaches the platform side: the fixture runs the framework over a
 * temporary folder, filters the recorded service lines down to the vibration ones, and the tests
 * compare them in order. The switch and the vibration calls meet in one stored preference,
 * orvenna_av_vibration.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/RunPreferences.h"
#include "orvenna/av/VibrationService.h"
#include "orvenna/base/ServiceLocator.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using namespace Orvenna::AV;
using Orvenna::Base::Service::ServiceLocator;
using ::testing::ElementsAre;

namespace {

class VibrationServiceTest : public ::testing::Test {
protected:
    std::vector<std::string> Pulses() const {
        std::vector<std::string> pulses;
        for (const std::string& line : run.ServiceLines()) {
            if (line.find(R"("sdk":"vibration")") != std::string::npos) pulses.push_back(line);
        }
        return pulses;
    }
    VibrationService& Vibration() { return *ServiceLocator::Get<VibrationService>(); }
    VibrationSettingsService& Switch() { return *ServiceLocator::Get<VibrationSettingsService>(); }

    // Has to stay above run, which takes the folder's path when it is built and is destroyed
    // before the folder.
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path()};
};

constexpr const char* kNormal =
    R"({"sdk":"vibration","call":"Vibrate","args":[0.4000000059604645]})";
constexpr const char* kPulse =
    R"({"sdk":"vibration","call":"Vibrate","args":[0.012000000104308128]})";

}  // namespace

TEST_F(VibrationServiceTest, NormalIsLongAndEveryOtherKindAShortPulse) {
    EXPECT_TRUE(Switch().IsVibrationEnabled());
    Vibration().Vibrate(VibrationType::Selection);
    Vibration().Vibrate(VibrationType::Normal);
    Vibration().Vibrate(VibrationType::ImpactHeavy);
    EXPECT_THAT(Pulses(), ElementsAre(kPulse, kNormal, kPulse));
}

TEST_F(VibrationServiceTest, TheSwitchSilencesEveryKind) {
    Switch().SetVibrationEnabled(false);
    // The fallback of -1 tells a stored 0 from a preference that was not written at all.
    EXPECT_EQ(Engine::RunPreferences().GetInt("orvenna_av_vibration", -1), 0);
    EXPECT_FALSE(Engine::RunPreferences().LastSaveFailed());
    Vibration().Vibrate(VibrationType::Normal);
    Engine::RunPreferences().SetInt("orvenna_av_vibration", 2);  // anything but 1 is off
    Vibration().Vibrate(VibrationType::Short);
    EXPECT_THAT(Pulses(), ElementsAre());
    Switch().SetVibrationEnabled(true);
    Vibration().Vibrate(VibrationType::Short);
    // The recorded lines pile up over the whole test, so a single pulse here also shows that the
    // two silenced calls were dropped, not held back until the switch came on.
    EXPECT_THAT(Pulses(), ElementsAre(kPulse));
}
