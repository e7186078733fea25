#pragma once

namespace App::Game {

// SIZE counts the states; NONE stands for no request and no main state.
enum class StateId : int {
    IDLE = 0,
    MOVE = 1,
    CRUSH = 2,
    SLIDE = 3,
    DASH = 4,
    JUMP = 5,
    RACE_END = 6,
    SIZE = 7,
    NONE = 8,
};

const char* ToString(StateId id);

}  // namespace App::Game
