#pragma once

namespace Engine {

// Which of the runtime's clocks a timer counts: scaled time stops at a time scale of 0,
// unscaled time always runs.
enum class TimeKind { Scaled, Unscaled };

}  // namespace Engine
