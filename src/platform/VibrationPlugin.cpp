/*
 * Logs each vibration request and drives no hardware.
 */
#include "platform/VibrationPlugin.h"

#include "platform/ServiceLog.h"

namespace Platform {

VibrationPlugin::VibrationPlugin(ServiceLog& log) : log_(log) {}

void VibrationPlugin::Vibrate(float seconds) {
    // Widening shows the float's own value: 0.1f is written as 0.10000000149011612.
    log_.Write("vibration", "Vibrate", {static_cast<double>(seconds)});
}

}  // namespace Platform
