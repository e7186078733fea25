#pragma once

namespace App {

// The layers the game's screens use beside the race's own (8 to 11).
struct AppLayers {
    // Roots that hold a canvas.
    static constexpr int kUI = 5;
    // The touch surface in front of the game camera.
    static constexpr int kTouch = 12;
};

}  // namespace App
