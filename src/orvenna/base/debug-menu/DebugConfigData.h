#pragma once

#include <map>
#include <string>

#include "orvenna/base/Service.h"

namespace Orvenna::Base::DebugMenu {

// One debug switch, identified by its key alone: two records with one key share one state.
class DebugConfigData {
public:
    explicit DebugConfigData(std::string key, bool defaultValue = false, bool shouldSave = false)
        : key_(std::move(key)), defaultValue_(defaultValue), shouldSave_(shouldSave) {}

    const std::string& Key() const { return key_; }
    // The state while the switch was not set in this run and nothing is stored.
    bool DefaultValue() const { return defaultValue_; }
    // Whether setting the switch writes it to the preference store.
    bool ShouldSave() const { return shouldSave_; }
    // "orvenna_debug_" + key: an integer preference, 1 on, 0 off.
    std::string PreferenceKey() const { return "orvenna_debug_" + key_; }

private:
    std::string key_;
    bool defaultValue_;
    bool shouldSave_;
};

// The states of the debug switches. A switch set in this run answers from memory; one not set
// reads the store anew each time (anything but 1 is off).
class DebugConfigService : public Service::Service<DebugConfigService> {
public:
    bool IsEnabled(const DebugConfigData& configKey);
    // Kept for the run; written to the store (without saving it at once) when ShouldSave.
    void SetEnabled(const DebugConfigData& configKey, bool enabled);

private:
    std::map<std::string, bool, std::less<>> configs_;
};

}  // namespace Orvenna::Base::DebugMenu
