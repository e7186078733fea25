#pragma once

#include <memory>
#include <string_view>

#include "orvenna/base/Service.h"

namespace Platform {
class VibrationPlugin;
}

namespace Orvenna::AV {

enum class VibrationType {
    Normal = 0,
    Short = 1,
    ImpactLight = 2,
    ImpactMedium = 3,
    ImpactHeavy = 4,
    NotificationSuccess = 5,
    NotificationWarning = 6,
    NotificationError = 7,
    Selection = 8,
};

// The user's vibration switch: the integer preference "orvenna_av_vibration", 1 on, 0 off,
// absent on. Any value but 1 reads off.
class VibrationSettingsService : public Base::Service::Service<VibrationSettingsService> {
public:
    struct PreferenceKey {
        static constexpr std::string_view Vibration = "orvenna_av_vibration";
    };
    bool IsVibrationEnabled();
    // Not saved at once: the store writes it within a second, or on pause and quit.
    void SetVibrationEnabled(bool enabled);
};

// The platform's vibrator.
class VibrationServiceImpl {
public:
    virtual ~VibrationServiceImpl() = default;
    virtual void Vibrate(VibrationType type) = 0;
};

// The desktop's, through one vibration plugin: 0.4 s for Normal, a 0.012 s pulse for the rest.
class VibrationServiceImplDesktop final : public VibrationServiceImpl {
public:
    VibrationServiceImplDesktop();
    ~VibrationServiceImplDesktop() override;
    void Vibrate(VibrationType type) override;

private:
    std::unique_ptr<Platform::VibrationPlugin> plugin_;
};

// Vibrates for a kind of feedback unless the user switched vibration off.
class VibrationService : public Base::Service::Service<VibrationService> {
public:
    VibrationService();
    // Another platform's vibrator; null leaves the device's plain vibration.
    explicit VibrationService(std::unique_ptr<VibrationServiceImpl> impl);

    void Vibrate(VibrationType type);

private:
    std::unique_ptr<VibrationServiceImpl> impl_;
};

}  // namespace Orvenna::AV
