/*
 * Answers questions about the device through a desktop plugin and offers its change event as an
 * observable. DeviceService forwards the queries to its DeviceServiceImpl and owns a
 * DeviceSimulatorEventListener, which holds the event source and stores the screen size again when
 * that source fires. Subscribers attach to the same source, so disposing the listener ends their
 * notifications too.
 */
#include "orvenna/base/DeviceService.h"

#include "engine/scene/Runtime.h"
#include "engine/scene/Screen.h"
#include "platform/DevicePlugin.h"
#include "platform/RunPlatform.h"

namespace Orvenna::Base::Device {

DeviceSimulatorEventListener::DeviceSimulatorEventListener(
    Interface::DeviceEventInvocationFlags flags)
    : impl_(std::make_unique<DeviceSimulatorEventListenerPlayer>(flags)), invocationFlags_(flags) {
    StoreScreenSize();
    impl_->OnDeviceChanged().Subscribe([this] { StoreScreenSize(); });
}

DeviceSimulatorEventListener::~DeviceSimulatorEventListener() {
    Dispose();
}

void DeviceSimulatorEventListener::StoreScreenSize() {
    // Without a run the stored size stays as it was, 0 by 0 at first.
    if (!Engine::Runtime::CurrentOrNull()) return;
    const Engine::Screen& screen = Engine::Screen::Current();
    latestScreenWidth_ = screen.Width();
    latestScreenHeight_ = screen.Height();
}

void DeviceSimulatorEventListener::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (impl_) impl_->Dispose();
    // From here on Impl() returns null, which the observable below checks for.
    impl_.reset();
}

DeviceServiceImplDesktop::DeviceServiceImplDesktop()
    : plugin_(std::make_unique<Platform::DevicePlugin>(Platform::RunDevice(),
                                                       Platform::RunServiceLog())) {}

// Defined here because the header only forward-declares DevicePlugin, and unique_ptr needs the
// complete type to delete it.
DeviceServiceImplDesktop::~DeviceServiceImplDesktop() = default;

std::string DeviceServiceImplDesktop::GetOSVersion() {
    return plugin_->GetOSVersion();
}
std::string DeviceServiceImplDesktop::GetUUID() {
    return plugin_->GetUUID();
}
bool DeviceServiceImplDesktop::IsInstalled(std::string_view, std::string_view packageName) {
    return plugin_->IsInstalled(packageName);
}

DeviceService::DeviceService() : DeviceService(std::make_unique<DeviceServiceImplDesktop>()) {}

DeviceService::DeviceService(std::unique_ptr<DeviceServiceImpl> impl)
    : impl_(std::move(impl)), listener_(Interface::DeviceEventInvocationFlags::Default) {}

Engine::Observable<Engine::Unit> DeviceService::OnDeviceChangedAsObservable() {
    return Engine::Observable<Engine::Unit>::Create(
        [this](std::shared_ptr<Engine::Observer<Engine::Unit>> observer) {
            auto* impl = listener_.Impl();
            // After the listener's disposal a new subscriber gets an empty subscription and no
            // events.
            if (!impl) return Engine::Subscription();
            const int id =
                impl->OnDeviceChanged().Subscribe([observer] { observer->OnNext(Engine::Unit{}); });
            // The source is looked up again because the listener may have been disposed since.
            // Both lambdas capture this, so the service must outlive the observable and its
            // subscriptions.
            return Engine::Subscription([this, id] {
                if (auto* live = listener_.Impl()) live->OnDeviceChanged().Unsubscribe(id);
            });
        });
}

}  // namespace Orvenna::Base::Device
