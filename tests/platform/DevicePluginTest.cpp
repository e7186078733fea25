/*
 * Checks that MajorMinor cuts an OS version string down to its leading number, or "0" when it has
 * none.
 */
#include <gtest/gtest.h>

#include "platform/DevicePlugin.h"

using Platform::DevicePlugin;

TEST(DevicePluginTest, TheSystemVersionReadsAsADecimalNumber) {
    EXPECT_EQ(DevicePlugin::MajorMinor("Linux 6.1.0-18-amd64"), "6.1");
    EXPECT_EQ(DevicePlugin::MajorMinor("Linux 6"), "6");
    EXPECT_EQ(DevicePlugin::MajorMinor("Linux 6."), "6");
    EXPECT_EQ(DevicePlugin::MajorMinor("Linux"), "0");
}
