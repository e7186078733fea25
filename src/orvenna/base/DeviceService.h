#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/reactive/Observable.h"
#include "orvenna/base/Disposable.h"
#include "orvenna/base/Service.h"

namespace Platform {
class DevicePlugin;
}

namespace Orvenna::Base::Interface {

// Where device-change events are not raised.
enum class DeviceEventInvocationFlags {
    DontInvokeInPlayer = 1,
    DontInvokeInEditorPlayMode = 4,
    DontInvokeInEditorEditMode = 8,
    DontInvokeInBuildOrCompilation = 16,
    Default = 17,
};

// The source of device-change events (screen shape, safe area).
class IDeviceSimulatorEventListener : public IDisposable {
public:
    virtual Engine::Signal<>& OnDeviceChanged() = 0;
};

}  // namespace Orvenna::Base::Interface

namespace Orvenna::Base::Device {

// The running application's source: nothing raises its event, since a phone's screen does not
// change shape under a running game.
class DeviceSimulatorEventListenerPlayer final : public Interface::IDeviceSimulatorEventListener {
public:
    explicit DeviceSimulatorEventListenerPlayer(Interface::DeviceEventInvocationFlags flags)
        : invocationFlags_(flags) {}
    Engine::Signal<>& OnDeviceChanged() override { return onDeviceChanged_; }
    void Dispose() override { onDeviceChanged_.Clear(); }
    Interface::DeviceEventInvocationFlags InvocationFlags() const { return invocationFlags_; }

private:
    Interface::DeviceEventInvocationFlags invocationFlags_;
    Engine::Signal<> onDeviceChanged_;
};

// Keeps the screen size as of the last device change (or of its construction).
class DeviceSimulatorEventListener final : public IDisposable {
public:
    explicit DeviceSimulatorEventListener(Interface::DeviceEventInvocationFlags flags);
    ~DeviceSimulatorEventListener() override;

    // Null once disposed.
    Interface::IDeviceSimulatorEventListener* Impl() const { return impl_.get(); }
    float LatestScreenWidth() const { return latestScreenWidth_; }
    float LatestScreenHeight() const { return latestScreenHeight_; }
    Interface::DeviceEventInvocationFlags InvocationFlags() const { return invocationFlags_; }
    void Dispose() override;

private:
    void StoreScreenSize();

    std::unique_ptr<Interface::IDeviceSimulatorEventListener> impl_;
    Interface::DeviceEventInvocationFlags invocationFlags_;
    bool disposed_ = false;
    float latestScreenWidth_ = 0;
    float latestScreenHeight_ = 0;
};

// What the platform answers about the device.
class DeviceServiceImpl {
public:
    virtual ~DeviceServiceImpl() = default;
    virtual std::string GetOSVersion() = 0;
    virtual std::string GetUUID() = 0;
    virtual bool IsInstalled(std::string_view urlScheme, std::string_view packageName) = 0;
};

// The desktop's answers, through one device plugin made with it.
class DeviceServiceImplDesktop final : public DeviceServiceImpl {
public:
    DeviceServiceImplDesktop();
    ~DeviceServiceImplDesktop() override;
    std::string GetOSVersion() override;
    std::string GetUUID() override;
    // The scheme is not used.
    bool IsInstalled(std::string_view urlScheme, std::string_view packageName) override;

private:
    std::unique_ptr<Platform::DevicePlugin> plugin_;
};

// The device's system version, identifier, installed apps and change events.
class DeviceService : public Service::Service<DeviceService> {
public:
    DeviceService();
    // For tests and ports: another platform's answers.
    explicit DeviceService(std::unique_ptr<DeviceServiceImpl> impl);

    // The system's version as a decimal number's text, "6.1".
    virtual std::string GetOSVersion() { return impl_->GetOSVersion(); }
    // Stays the same for this application on this device across launches; the device cipher's
    // envelopes become unreadable when it changes.
    virtual std::string GetUUID() { return impl_->GetUUID(); }
    bool IsInstalled(std::string_view urlScheme, std::string_view packageName) {
        return impl_->IsInstalled(urlScheme, packageName);
    }
    // Emits on a device change; in a running application, never. Each subscription adds its
    // callback to the listener's list, and its disposal removes it.
    Engine::Observable<Engine::Unit> OnDeviceChangedAsObservable();

    DeviceSimulatorEventListener& GetDeviceSimulatorEventListener() { return listener_; }

private:
    std::unique_ptr<DeviceServiceImpl> impl_;
    DeviceSimulatorEventListener listener_;
};

}  // namespace Orvenna::Base::Device
