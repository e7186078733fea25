/*
 * Connects a callback to a widget's signal and returns a subscription that disconnects it by the
 * id the signal gave, leaving other listeners in place.
 */
#pragma once

#include <functional>

#include "engine/reactive/Subscription.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRect.h"

namespace Orvenna::View::UI {

// Listens to a widget's signal until the subscription ends; safe when the widget goes first.
inline Engine::Subscription ListenClick(Engine::Button& button, std::function<void()> onClick) {
    Engine::Handle<Engine::Button> sender(button);
    const int id = button.OnClick().Subscribe(std::move(onClick));
    // Captures the handle, not the reference: once the widget is gone it tests false, and there is
    // no signal left to unsubscribe from.
    return Engine::Subscription([sender, id] {
        if (sender) sender->OnClick().Unsubscribe(id);
    });
}

inline Engine::Subscription ListenDimensions(Engine::LayoutRect& rect,
                                             std::function<void()> onChanged) {
    Engine::Handle<Engine::LayoutRect> sender(rect);
    const int id = rect.DimensionsChanged().Subscribe(std::move(onChanged));
    return Engine::Subscription([sender, id] {
        if (sender) sender->DimensionsChanged().Unsubscribe(id);
    });
}

}  // namespace Orvenna::View::UI
