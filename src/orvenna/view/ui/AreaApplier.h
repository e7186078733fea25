#pragma once

#include <functional>

#include "engine/reactive/SerialSubscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Canvas;
}

namespace Orvenna::View::UI {

// Keeps a UI element fitted to an area of the screen: once when it starts, and again at every
// device change while it is enabled (a running phone raises none). The canvas is the stored one,
// else the nearest at or above the element, found at the first fitting and kept; without one
// nothing is fitted and OnAfterApplied is not called.
class AreaApplier : public Engine::Component {
public:
    std::function<void()> OnAfterApplied;

    void Apply();
    Engine::Canvas* GetCanvas() const { return canvas_.Get(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    virtual void ApplyArea() = 0;
    Engine::Canvas& CanvasForArea() const { return canvas_.Follow(); }

private:
    Engine::Handle<Engine::Canvas> canvas_;
    Engine::SerialSubscription disposable_;
};

// Fits its element over the screen's safe area.
class SafeArea : public AreaApplier {
protected:
    void ApplyArea() override;
};

// Fits its element over the whole screen.
class ScreenArea : public AreaApplier {
protected:
    void ApplyArea() override;
};

}  // namespace Orvenna::View::UI
