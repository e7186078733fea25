#pragma once

namespace App {

// The game's view of the build: debug builds keep the game running under the pause menu and
// add the game's debug page.
struct Debug {
    static bool isDebugBuild();
};

}  // namespace App
