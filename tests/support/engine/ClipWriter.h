#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Testing {

// A short test clip made with FFmpeg's own encoder (MPEG-4 Visual in AVI, yuv420p): frame i is
// one flat colour whose red channel is `40 * i + 20`, so a test can tell which frame it sees.
// `frames` frames at `fps` frames a second. Throws std::runtime_error when FFmpeg is missing.
std::vector<std::uint8_t> WriteClip(int width, int height, int frames, int fps);

}  // namespace Testing
