#pragma once

#include "engine/core/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace App::Views {

// A tween of a graphic's colour from its colour when the tween starts; it dies with the graphic.
// Linked to the graphic, the tween never reads or sets it once it is gone, so the getter and the
// setter hold a plain pointer, small enough for a function's own storage.
inline Engine::Tween ColorTo(Engine::Graphic& graphic, Engine::Color end, double seconds) {
    Engine::Graphic* target = &graphic;
    return Engine::Tweens::To<Engine::Color>([target] { return target->color; },
                                             [target](Engine::Color c) { target->SetColor(c); },
                                             end, seconds)
        .SetLink(graphic);
}

}  // namespace App::Views
