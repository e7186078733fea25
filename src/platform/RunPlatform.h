#pragma once

#include <memory>

#include "platform/Device.h"
#include "platform/ServiceLog.h"

namespace Platform {

// The run's device and service log. Whoever starts a run (the launcher, a test) installs them,
// handing them over or lending ones it keeps for longer than the run; the stand-ins and the
// layers above reach them through here. Each getter throws Engine::InvalidOperationException
// when nothing is installed.
Device& RunDevice();
bool HasRunDevice();
void InstallRunDevice(std::unique_ptr<Device> device);
void InstallRunDevice(Device& device);

ServiceLog& RunServiceLog();
bool HasRunServiceLog();
void InstallRunServiceLog(std::unique_ptr<ServiceLog> log);
void InstallRunServiceLog(ServiceLog& log);

}  // namespace Platform
