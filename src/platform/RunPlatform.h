#pragma once

#include <memory>

#include "platform/Device.h"
#include "platform/ServiceLog.h"
#include "platform/UrlOpener.h"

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

// Opens an address through the run's service log and launcher (the system's opener unless a
// test installs another); false when refused or not started.
bool OpenRunUrl(std::string_view url);
void InstallRunUrlLauncher(UrlOpener::Launcher launcher);

}  // namespace Platform
