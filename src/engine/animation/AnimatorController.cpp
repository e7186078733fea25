/*
 * Finds states and parameters by exact name; the first match gives the index, the same kind that
 * transitions and conditions use to refer to them.
 */
#include "engine/animation/AnimatorController.h"

namespace Engine {

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Engine
