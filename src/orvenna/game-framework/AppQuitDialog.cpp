/*
 * Ends the application when the dialog is decided with OK; a negative decision has no effect here.
 */
#include "orvenna/game-framework/AppQuitDialog.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Runtime.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::AppQuitDialog);

namespace Orvenna::GameFramework {

void AppQuitDialog::OnDecided(bool ok) {
    if (ok) Engine::Runtime::Current().Quit();
}

}  // namespace Orvenna::GameFramework
