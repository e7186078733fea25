#pragma once

namespace App {

// The game's music tracks, by their place in the audio master.
enum class BGMID : int { BGM_KX = 0, Drums = 1 };

}  // namespace App
