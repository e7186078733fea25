/*
 * Gives each game phase its name as text, from a table indexed by the enum's value.
 */
#include "app/common/GameState.h"

#include <array>

namespace App::Common {

std::string_view ToString(GameState state) {
    // The order must follow GameState's values, 0 to 9; a new phase needs its name at its own
    // index.
    static constexpr std::array<std::string_view, 10> kNames = {
        "NONE",   "INITIALIZE",      "READY",         "PLAYING",      "FINISH",
        "RESULT", "GOAL_JUMP_START", "GOAL_JUMP_END", "CHANGE_STAGE", "END"};
    const auto index = static_cast<std::size_t>(state);
    // A negative state becomes a huge unsigned index, so it reads "?" too.
    return index < kNames.size() ? kNames[index] : std::string_view("?");
}

}  // namespace App::Common
