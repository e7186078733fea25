#pragma once

#include "app/common/debug/DebugEvent.h"

namespace App::Views {

// Hides or shows a UI group for clean screenshots: every canvas group on its object and its
// active descendants goes to alpha 0 or 1. It starts hidden when the stored switch says so (in
// every build) and flips on the debug page's event. Only the alpha changes: touches still reach
// the groups as the scene set them.
class SwitchUI final : public Common::Debug::DebugEvent {
public:
    void Start() override;
    void OnReceivedEvent(Common::Debug::DebugEventType type) override;
    void ChangeColor();

    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }

private:
    bool active_ = true;
};

}  // namespace App::Views
