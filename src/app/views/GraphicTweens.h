#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace App::Views {

// A tween of a graphic's colour from its colour when the tween starts; it dies with the graphic.
inline Engine::Tween ColorTo(Engine::Graphic& graphic, Engine::Color end, double seconds) {
    Engine::Handle<Engine::Graphic> target(graphic);
    return Engine::Tweens::To<Engine::Color>(
               [target] { return target ? target->color : Engine::Color::Clear(); },
               [target](Engine::Color c) {
                   if (target) target->SetColor(c);
               },
               end, seconds)
        .SetLink(graphic);
}

}  // namespace App::Views
