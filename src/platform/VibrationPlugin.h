#pragma once

namespace Platform {

class ServiceLog;

// The phone's vibrator. The desktop has none: each pulse is one "vibration" "Vibrate" line of
// the service log with its length in seconds.
class VibrationPlugin {
public:
    explicit VibrationPlugin(ServiceLog& log);
    void Vibrate(float seconds);

private:
    ServiceLog& log_;
};

}  // namespace Platform
