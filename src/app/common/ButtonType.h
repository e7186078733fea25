#pragma once

namespace App::Common {

// The game screen's buttons, as its view reports their clicks.
enum class ButtonType { Start = 0, Pause = 1, Retry = 2, Continue = 3, Menu = 4 };

}  // namespace App::Common
