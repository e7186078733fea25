#include "platform/RunPlatform.h"

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"

namespace Platform {
namespace {
struct Slot {
    // The log goes last: a device may still report while it goes.
    std::unique_ptr<ServiceLog> log;
    std::unique_ptr<Device> device;
};

Slot* Find() {
    Engine::Runtime* runtime = Engine::Runtime::CurrentOrNull();
    return runtime ? runtime->FindStatic<Slot>() : nullptr;
}
}  // namespace

Device& RunDevice() {
    Slot* slot = Engine::Runtime::Current().FindStatic<Slot>();
    if (!slot || !slot->device)
        throw Engine::InvalidOperationException("No device is installed for this run.");
    return *slot->device;
}

bool HasRunDevice() {
    Slot* slot = Find();
    return slot && slot->device;
}

void InstallRunDevice(std::unique_ptr<Device> device) {
    Engine::Runtime::Current().Static<Slot>().device = std::move(device);
}

ServiceLog& RunServiceLog() {
    Slot* slot = Engine::Runtime::Current().FindStatic<Slot>();
    if (!slot || !slot->log)
        throw Engine::InvalidOperationException("No service log is installed for this run.");
    return *slot->log;
}

bool HasRunServiceLog() {
    Slot* slot = Find();
    return slot && slot->log;
}

void InstallRunServiceLog(std::unique_ptr<ServiceLog> log) {
    Engine::Runtime::Current().Static<Slot>().log = std::move(log);
}

}  // namespace Platform
