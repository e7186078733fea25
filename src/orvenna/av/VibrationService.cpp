/*
 * Triggers a vibration whose length depends on the kind of feedback, provided the stored user
 * setting allows it. VibrationService checks that setting on each call, then hands over to its
 * platform object, or uses a plugin directly when it has none.
 */
#include "orvenna/av/VibrationService.h"

#include "engine/scene/RunPreferences.h"
#include "orvenna/base/ServiceLocator.h"
#include "platform/RunPlatform.h"
#include "platform/VibrationPlugin.h"

namespace Orvenna::AV {

namespace {
constexpr float kNormalSeconds = 0.4f;
constexpr float kPulseSeconds = 0.012f;
}  // namespace

bool VibrationSettingsService::IsVibrationEnabled() {
    return Engine::RunPreferences().GetInt(PreferenceKey::Vibration, 1) == 1;
}

void VibrationSettingsService::SetVibrationEnabled(bool enabled) {
    Engine::RunPreferences().SetInt(PreferenceKey::Vibration, enabled ? 1 : 0);
}

VibrationServiceImplDesktop::VibrationServiceImplDesktop()
    : plugin_(std::make_unique<Platform::VibrationPlugin>(Platform::RunServiceLog())) {}

// Defined here because the header only declares VibrationPlugin, and unique_ptr needs the complete
// type to delete it.
VibrationServiceImplDesktop::~VibrationServiceImplDesktop() = default;

void VibrationServiceImplDesktop::Vibrate(VibrationType type) {
    plugin_->Vibrate(type == VibrationType::Normal ? kNormalSeconds : kPulseSeconds);
}

// Only this constructor picks the desktop vibrator; a null passed to the other one stays null and
// selects the fallback in Vibrate.
VibrationService::VibrationService()
    : VibrationService(std::make_unique<VibrationServiceImplDesktop>()) {}

VibrationService::VibrationService(std::unique_ptr<VibrationServiceImpl> impl)
    : impl_(std::move(impl)) {}

void VibrationService::Vibrate(VibrationType type) {
    auto* settings = Base::Service::ServiceLocator::Get<VibrationSettingsService>();
    // A missing settings service counts as switched off.
    if (!settings || !settings->IsVibrationEnabled()) return;
    if (impl_) {
        impl_->Vibrate(type);
    } else {
        // The device's plain vibration, whatever the kind.
        Platform::VibrationPlugin(Platform::RunServiceLog()).Vibrate(kNormalSeconds);
    }
}

}  // namespace Orvenna::AV
