#pragma once

#include "engine/ui/Graphic.h"

namespace Orvenna::View::UI {

// A graphic that draws nothing and still takes touches over its rectangle.
class InvisibleRaycastTarget : public Engine::Graphic {
public:
    void PopulateMesh(Engine::UiMesh& mesh) override { mesh.Clear(); }
};

}  // namespace Orvenna::View::UI
