/*
 * Forwards the game's debug-build question to Orvenna::Debug, so both give the same answer.
 */
#include "app/common/Debug.h"

#include "orvenna/base/Debug.h"

namespace App {

bool Debug::isDebugBuild() {
    return Orvenna::Debug::isDebugBuild();
}

}  // namespace App
