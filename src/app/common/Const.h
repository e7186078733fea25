#pragma once

#include <string_view>

#include "engine/core/Color.h"

namespace App::Common {

struct Const {
    // Preference of the stage a debug build starts on.
    static constexpr std::string_view CURRENT_DEBUG_STAGE_PREFS = "CurrentStage";
    // Preference of the debug page's UI switch: 1 shown (also when absent), 0 hidden.
    static constexpr std::string_view UI_ACTIVE_PREFS = "SWITCH_UI";
    // Sideways distance between neighbouring lanes, in world units.
    static constexpr float MOVE_LANE_VALUE = 3.0f;
};

struct Tag {
    static constexpr std::string_view PLAYER = "Player";
    static constexpr std::string_view NPC = "NPC";
};

struct ColorExt {
    static constexpr Engine::Color transparent{0, 0, 0, 0};
};

// The game names its layers in AppLayers and RaceLayers; this holder stays empty.
struct Layer {};

}  // namespace App::Common
