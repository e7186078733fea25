#pragma once

#include <string_view>

namespace App::Common {

// The phase of the game. RESULT and END have handlers but nothing enters them.
enum class GameState : int {
    NONE = 0,
    INITIALIZE = 1,
    READY = 2,
    PLAYING = 3,
    FINISH = 4,
    RESULT = 5,
    GOAL_JUMP_START = 6,
    GOAL_JUMP_END = 7,
    CHANGE_STAGE = 8,
    END = 9,
};

std::string_view ToString(GameState state);

}  // namespace App::Common
