#pragma once

#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace Engine {

template <class T>
class TaskCompletionSource;

// A control that reports a click (press and release on it) while it is interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    Signal<>& OnClick() { return onClick_; }
    // Completes at the next click; cancelled with `token` or when the button is destroyed.
    Task<> WaitForClick(CancellationToken token = {});
    // What a click does: raises OnClick when active and interactable.
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnDestroy() override;

private:
    struct Waiter;
    Signal<> onClick_;
    std::vector<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace Engine
