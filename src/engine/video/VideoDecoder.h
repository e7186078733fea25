#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::detail {

// Decodes the video stream of a clip held in memory into RGBA frames, top row first. Only
// container formats of single clips are accepted (MP4 and its kin, Matroska and WebM, AVI, NUT),
// and the clip can open nothing beside itself: no file, no address, no other protocol. Throws
// LoadException for a clip that does not open; NotSupportedException when FFmpeg is missing.
class VideoDecoder {
public:
    explicit VideoDecoder(std::vector<std::uint8_t> clip);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int Width() const;
    int Height() const;
    // The next frame into `rgba` (Width * Height * 4 bytes) and its time in seconds from the
    // start; false at the end of the clip. A damaged frame is skipped.
    bool NextFrame(std::vector<std::uint8_t>& rgba, double& seconds);
    // Back to the first frame.
    void Rewind();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Engine::detail
