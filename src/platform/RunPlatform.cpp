/*
 * Keeps a run's device, service log and URL launcher in slots held by the current Engine::Runtime
 * and hands them out through free functions. The Install functions get the slot by reference and
 * fill it, while the getters look it up and throw when the slot or its pointer is missing.
 * OpenRunUrl writes to the service log, so one has to be installed before an address is opened.
 */
#include "platform/RunPlatform.h"

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"

namespace Platform {
namespace {
struct PlatformSlot {
    // The log goes last: a device may still report while it goes.
    std::unique_ptr<ServiceLog> ownedLog;
    std::unique_ptr<Device> ownedDevice;
    // What the getters read: the owned object, or a lent one while the owner above is null.
    ServiceLog* log = nullptr;
    Device* device = nullptr;
};

struct UrlSlot {
    UrlOpener::Launcher launcher;
};

// Null without a current runtime too, so the Has functions can answer false there.
PlatformSlot* Find() {
    Engine::Runtime* runtime = Engine::Runtime::CurrentOrNull();
    return runtime ? runtime->FindStatic<PlatformSlot>() : nullptr;
}
}  // namespace

Device& RunDevice() {
    PlatformSlot* slot = Engine::Runtime::Current().FindStatic<PlatformSlot>();
    if (!slot || !slot->device)
        throw Engine::InvalidOperationException("No device is installed for this run.");
    return *slot->device;
}

bool HasRunDevice() {
    PlatformSlot* slot = Find();
    return slot && slot->device;
}

void InstallRunDevice(std::unique_ptr<Device> device) {
    PlatformSlot& slot = Engine::Runtime::Current().Static<PlatformSlot>();
    // Taken first, as the move leaves `device` null.
    slot.device = device.get();
    slot.ownedDevice = std::move(device);
}

void InstallRunDevice(Device& device) {
    PlatformSlot& slot = Engine::Runtime::Current().Static<PlatformSlot>();
    slot.ownedDevice.reset();
    slot.device = &device;
}

ServiceLog& RunServiceLog() {
    PlatformSlot* slot = Engine::Runtime::Current().FindStatic<PlatformSlot>();
    if (!slot || !slot->log)
        throw Engine::InvalidOperationException("No service log is installed for this run.");
    return *slot->log;
}

bool HasRunServiceLog() {
    PlatformSlot* slot = Find();
    return slot && slot->log;
}

void InstallRunServiceLog(std::unique_ptr<ServiceLog> log) {
    PlatformSlot& slot = Engine::Runtime::Current().Static<PlatformSlot>();
    slot.log = log.get();
    slot.ownedLog = std::move(log);
}

void InstallRunServiceLog(ServiceLog& log) {
    PlatformSlot& slot = Engine::Runtime::Current().Static<PlatformSlot>();
    slot.ownedLog.reset();
    slot.log = &log;
}

bool OpenRunUrl(std::string_view url) {
    UrlSlot& slot = Engine::Runtime::Current().Static<UrlSlot>();
    // Made once and kept, so that later openings reap the children of earlier ones through the
    // same list.
    if (!slot.launcher) slot.launcher = UrlOpener::SpawnLauncher();
    return UrlOpener(RunServiceLog(), slot.launcher).Open(url);
}

void InstallRunUrlLauncher(UrlOpener::Launcher launcher) {
    Engine::Runtime::Current().Static<UrlSlot>().launcher = std::move(launcher);
}

}  // namespace Platform
