/*
 * Installs a device and a service log into a run and checks that lookups return those very
 * objects, throw while nothing is installed, and find nothing in the next run.
 */
#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "platform/RunPlatform.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using namespace Platform;

TEST(RunPlatformTest, EachRunHasTheDeviceAndLogInstalledForIt) {
    Testing::TemporaryFolder folder;
    DeviceOptions options;
    options.dataDir = folder.Path();
    // Both outlive the inner run, which is handed them by reference; the second run is given a
    // device of its own through a unique_ptr.
    Device kept(options);
    ServiceLog keptLog(folder.Path() / "kept.jsonl");
    {
        Testing::TestRuntime rig;
        EXPECT_FALSE(HasRunDevice());
        EXPECT_THROW(RunDevice(), Engine::InvalidOperationException);
        EXPECT_THROW(RunServiceLog(), Engine::InvalidOperationException);
        InstallRunDevice(kept);
        InstallRunServiceLog(keptLog);
        EXPECT_EQ(&RunDevice(), &kept);
        EXPECT_EQ(&RunServiceLog(), &keptLog);
    }
    Testing::TestRuntime rig;
    EXPECT_FALSE(HasRunServiceLog());  // a new run starts with nothing
    InstallRunDevice(std::make_unique<Device>(options));
    EXPECT_EQ(RunDevice().DeviceId(), kept.DeviceId());  // same folder, same identifier
    EXPECT_NE(&RunDevice(), &kept);
}
