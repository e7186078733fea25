/*
 * Registers the graphic and gives it an empty mesh: clearing is enough, as no vertices are added
 * afterwards.
 */
#include "app/common/helpers/InvisibleRaycastTarget.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/UiMesh.h"

void InvisibleRaycastTarget::PopulateMesh(Engine::UiMesh& mesh) {
    mesh.Clear();
}

ENGINE_REGISTER_COMPONENT(InvisibleRaycastTarget);
