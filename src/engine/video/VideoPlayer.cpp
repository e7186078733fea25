/*
 * Downloads a clip, decodes it from memory and shows it in a texture at the pace of the clip's own
 * timestamps. Prepare starts the download, its callback passes the bytes to Opened, and Update
 * drives playback once Play has taken effect. The decoder runs one frame ahead: while
 * hasNextFrame_ is set, frame_ holds the picture still to be shown and nextFrameTime_ its due
 * time, which Update compares with clock_.
 */
#include "engine/video/VideoPlayer.h"

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/scene/Runtime.h"
#include "engine/video/VideoDecoder.h"

namespace Engine {

namespace {
bool AllowedScheme(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Start() {
    if (playOnAwake) Play();
}

void VideoPlayer::Fail(std::string message) {
    Log::Warning("VideoPlayer: {}", message);
    errorReceived_.Emit(message);
}

void VideoPlayer::Prepare() {
    // Marks older downloads as stale: after two calls the first callback still holds 1 while the
    // member is 2, and its clip is dropped.
    const int generation = ++generation_;
    prepared_ = false;
    playing_ = false;
    decoder_.reset();
    if (!AllowedScheme(url)) {
        Fail(fmt::format("the address \"{}\" is not http or https.", url));
        return;
    }
    DownloadBytes(
        url,
        [this, generation](WebResponse response) {
            if (generation != generation_) return;
            if (!response.IsSuccess()) {
                Fail(fmt::format("{} could not be fetched: {}", url,
                                 response.error == WebError::None
                                     ? fmt::format("status {}", response.status)
                                     : response.errorMessage));
                return;
            }
            Opened(std::move(response.body));
        },
        DestroyToken(), kMaxClipBytes);
}

void VideoPlayer::Opened(std::vector<std::uint8_t> clip) {
    try {
        decoder_ = std::make_unique<detail::VideoDecoder>(std::move(clip));
        double firstTime = 0;
        if (!decoder_->NextFrame(frame_, firstTime)) {
            throw LoadException("The video clip has no frame.");
        }
        texture_ = Texture::FromPixels(decoder_->Width(), decoder_->Height(), frame_);
        framesShown_ = 1;
        clock_ = firstTime;
        hasNextFrame_ = decoder_->NextFrame(frame_, nextFrameTime_);
    } catch (const std::exception& error) {
        decoder_.reset();
        Fail(fmt::format("{}: {}", url, MessageOf(error)));
        return;
    }
    // Set before the signal, so a handler may call Play at once.
    prepared_ = true;
    prepareCompleted_.Emit();
}

void VideoPlayer::Play() {
    if (!prepared_) return;
    playing_ = true;
}

// Rewinds and reads the first frame ahead again; the texture itself is left as it is.
void VideoPlayer::Stop() {
    playing_ = false;
    if (!decoder_) return;
    decoder_->Rewind();
    clock_ = 0;
    hasNextFrame_ = decoder_->NextFrame(frame_, nextFrameTime_);
}

bool VideoPlayer::Advance() {
    // frame_ has to be uploaded before NextFrame overwrites it.
    texture_->SetPixels(0, 0, texture_->Width(), texture_->Height(), frame_);
    ++framesShown_;
    hasNextFrame_ = decoder_->NextFrame(frame_, nextFrameTime_);
    return hasNextFrame_;
}

void VideoPlayer::Update() {
    if (!playing_ || !decoder_) return;
    // With the next frame due at 0.04 and ticks of 0.016, the clock reads 0.016, 0.032 and 0.048,
    // so it goes up on the third.
    clock_ += Runtime::Current().GetTime().unscaledDeltaTime;
    // At most one frame a tick: a slow frame delays the clip rather than skipping through it.
    if (hasNextFrame_ && nextFrameTime_ <= clock_) {
        Advance();
        return;
    }
    if (!hasNextFrame_) {
        if (!isLooping) {
            playing_ = false;
            return;
        }
        // This tick only rewinds; the first frame goes into the texture on a later one, when the
        // clock reaches its time.
        decoder_->Rewind();
        clock_ = 0;
        hasNextFrame_ = decoder_->NextFrame(frame_, nextFrameTime_);
    }
}

}  // namespace Engine
