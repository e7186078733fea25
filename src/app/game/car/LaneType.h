#pragma once

#include <string_view>

namespace App::Game {

// Lanes by body x under the car: CENTER 0, RIGHT 3, LEFT -3. Races use LEFT and CENTER.
enum class LaneType : int { CENTER = 0, RIGHT = 1, LEFT = 2 };
inline constexpr std::string_view kLaneTypeNames[] = {"CENTER", "RIGHT", "LEFT"};

}  // namespace App::Game
