#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Launcher {

// What the driver reports of the screen: names of what a player can see and touch right now.
struct SceneSnapshot {
    std::vector<std::string> dialogs;  // class names of the dialogs showing
    std::vector<std::string> texts;    // visible texts, in drawing order
    std::vector<std::string> buttons;  // visible buttons: caption, or object name without one
};

SceneSnapshot TakeSnapshot();

// The centre, in screen pixels, of the topmost visible widget whose object is named `name` or
// whose caption is `name`; nothing when none is.
std::optional<glm::vec2> FindTappable(std::string_view name);

}  // namespace Launcher
