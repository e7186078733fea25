/*
 * Checks how `SafeArea` and `ScreenArea` fit their rectangles to the screen, using a screen with
 * set measures and a device service whose change event the test emits itself. Fits are counted
 * through `OnAfterApplied` and the result is read back as a world rectangle. New screen values
 * take effect on the area when `DeviceChanged` follows them, so the tests set the screen first and
 * announce it second.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "orvenna/base/DeviceService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/ui/AreaApplier.h"
#include "support/engine/TestRuntime.h"

using Orvenna::View::UI::SafeArea;
using Orvenna::View::UI::ScreenArea;

namespace {

// A device that answers nothing of interest; its change events are the point.
class QuietDevice : public Orvenna::Base::Device::DeviceServiceImpl {
public:
    std::string GetOSVersion() override { return "1"; }
    std::string GetUUID() override { return "device"; }
    bool IsInstalled(std::string_view, std::string_view) override { return false; }
};

class AreaApplierTest : public ::testing::Test {
protected:
    // The body runs after `rig` has been built, so the service is registered and the canvas made
    // inside a running rig. The safe rectangle starts at y 90 and is 1700 high, which leaves 130
    // of the 1920 at the far edge.
    AreaApplierTest() {
        Engine::Screen::Current().Set(1080, 1920, {0, 90, 1080, 1700}, 0.5f, 440);
        device_ =
            std::make_unique<Orvenna::Base::Device::DeviceService>(std::make_unique<QuietDevice>());
        Orvenna::Base::Service::ServiceLocator::Add(device_.get());
        canvas = &Engine::SceneObject::CreateWith<Engine::LayoutRect>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    // Announces a device change as the device service's source would.
    void DeviceChanged() {
        Orvenna::Base::Service::ServiceLocator::Get<Orvenna::Base::Device::DeviceService>()
            ->GetDeviceSimulatorEventListener()
            .Impl()
            ->OnDeviceChanged()
            .Emit();
    }
    static Engine::ScreenRect RectOf(const Engine::Component& c) {
        return dynamic_cast<Engine::LayoutRect&>(c.GetTransform()).WorldRect();
    }

    // Outlives the run, whose components unsubscribe from it as they go.
    std::unique_ptr<Orvenna::Base::Device::DeviceService> device_;
    // Declared after `device_` and therefore destroyed before it, as members go in reverse order.
    Testing::TestRuntime rig;
    Engine::SceneObject* canvas = nullptr;
};

TEST_F(AreaApplierTest, FitsAtStartAndAtEachDeviceChangeWhileEnabled) {
    auto& object =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("Safe", &canvas->GetTransform());
    auto& safe = object.AddComponent<SafeArea>();
    int applied = 0;
    // Set before the first frame, in time to count the fit made at start.
    safe.OnAfterApplied = [&] { ++applied; };
    rig.Frame();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(RectOf(safe), (Engine::ScreenRect{0, 90, 1080, 1700}));

    // The inset moves from top and bottom to the sides, 40 on both, so a rectangle left from the
    // first fit cannot pass.
    Engine::Screen::Current().Set(1080, 1920, {40, 0, 1000, 1920}, 0.5f, 440);
    DeviceChanged();
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(RectOf(safe), (Engine::ScreenRect{40, 0, 1000, 1920}));
    safe.SetEnabled(false);
    DeviceChanged();
    EXPECT_EQ(applied, 2) << "ignored while disabled";
    safe.SetEnabled(true);
    // Enabling and the change after it add one fit between them, from 2 to 3.
    DeviceChanged();
    EXPECT_EQ(applied, 3);

    auto& whole =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("Screen", &canvas->GetTransform());
    whole.AddComponent<ScreenArea>();
    rig.Frame();
    // The safe rectangle is still 1000 wide here; `ScreenArea` ignores it and takes the full 1080.
    EXPECT_EQ(RectOf(*whole.GetComponent<ScreenArea>()), (Engine::ScreenRect{0, 0, 1080, 1920}));
}

TEST_F(AreaApplierTest, WithoutACanvasNothingIsFittedAndNoErrorIsRaised) {
    // Created without a parent, so there is no canvas above it to fit to.
    auto& object = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Loose");
    auto& safe = object.AddComponent<SafeArea>();
    int applied = 0;
    safe.OnAfterApplied = [&] { ++applied; };
    rig.Frame();
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(rig.Errors().empty());
}

}  // namespace
