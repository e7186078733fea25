#pragma once

#include "engine/ui/Graphic.h"

// A UI graphic that draws nothing but catches touches like any other.
class InvisibleRaycastTarget final : public Engine::Graphic {
public:
    void PopulateMesh(Engine::UiMesh& mesh) override;
};
