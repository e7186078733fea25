#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

namespace Engine {

class Texture;
namespace detail {
class VideoDecoder;
}

// Plays a video clip fetched over http or https into a texture, frame by frame on the clip's own
// times (unscaled). The clip is fetched whole (at most kMaxClipBytes) and decoded in memory; any
// other scheme is refused and the clip itself can reach nothing else. FFmpeg is loaded on the
// first Prepare. Callbacks come from the frame loop.
class VideoPlayer : public Component {
public:
    static constexpr std::size_t kMaxClipBytes = 16u << 20;

    std::string url;
    bool isLooping = false;
    bool playOnAwake = false;

    // Fetches and opens the clip; prepareCompleted or errorReceived follows on a later frame.
    void Prepare();
    void Play();
    void Pause() { playing_ = false; }
    void Stop();

    bool IsPrepared() const { return prepared_; }
    bool IsPlaying() const { return playing_; }
    // The output, made by a successful preparation (its first frame), null before.
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    // Frames put into the texture since the preparation, the first included.
    std::int64_t FramesShown() const { return framesShown_; }

    Signal<>& PrepareCompleted() { return prepareCompleted_; }
    Signal<std::string>& ErrorReceived() { return errorReceived_; }

    VideoPlayer();
    ~VideoPlayer() override;

protected:
    void Start() override;
    void Update() override;

private:
    void Fail(std::string message);
    void Opened(std::vector<std::uint8_t> clip);
    bool Advance();

    std::unique_ptr<detail::VideoDecoder> decoder_;
    std::shared_ptr<Texture> texture_;
    std::vector<std::uint8_t> frame_;
    Signal<> prepareCompleted_;
    Signal<std::string> errorReceived_;
    double clock_ = 0;
    double nextFrameTime_ = 0;
    bool hasNextFrame_ = false;
    std::int64_t framesShown_ = 0;
    int generation_ = 0;
    bool prepared_ = false;
    bool playing_ = false;
};

}  // namespace Engine
