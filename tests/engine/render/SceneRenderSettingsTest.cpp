#include <gtest/gtest.h>

#include "engine/render/RenderWorld.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TestRuntime.h"

namespace {

using Engine::RenderWorld;
using Engine::SceneRenderSettings;

// The scene enabled last sets the run's sky and fog; leaving gives back what was there before,
// unless a later scene has set its own meanwhile.
TEST(SceneRenderSettingsTest, TheLastEnabledSceneSetsTheSkyAndLeavingRestoresIt) {
    Testing::TestRuntime rig;
    const Engine::RenderSettings original = RenderWorld::Current().Settings();
    auto make = [](float fogEnd) -> SceneRenderSettings& {
        auto& object = Engine::SceneObject::Create("Sky");
        object.SetActive(false);
        auto& settings = object.AddComponent<SceneRenderSettings>();
        settings.settings.fog = true;
        settings.settings.fogEnd = fogEnd;
        return settings;
    };
    SceneRenderSettings& title = make(100);
    title.Owner().SetActive(true);
    EXPECT_TRUE(RenderWorld::Current().Settings().fog);
    EXPECT_EQ(RenderWorld::Current().Settings().fogEnd, 100);
    title.Owner().SetActive(false);
    EXPECT_EQ(RenderWorld::Current().Settings(), original);

    SceneRenderSettings& first = make(100);
    SceneRenderSettings& second = make(200);
    first.Owner().SetActive(true);
    second.Owner().SetActive(true);
    first.Owner().SetActive(false);
    EXPECT_EQ(RenderWorld::Current().Settings().fogEnd, 200) << "the later scene's stay";
}

}  // namespace
