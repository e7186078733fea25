#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <AL/alext.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// Gains above 1 come from groups turned up; let them through to the mix.
constexpr float kMaximumGain = 1000.0f;

ALint SourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

void ClearQueue(ALuint source) {
    alSourceRewind(source);
    alSourcei(source, AL_BUFFER, 0);
}

// A decoder over a streamed clip's file, or over its bytes when it was made from memory.
VorbisDecoder OpenStream(const AudioClip& clip) {
    if (clip.StreamedFile().empty()) return VorbisDecoder(clip.Encoded(), clip.Name());
    return VorbisDecoder(clip.StreamedFile(), clip.Name());
}

}  // namespace

// The queue of a streamed clip: kPieces buffers in a ring, the oldest at `head`.
struct AudioVoice::Stream {
    static constexpr int kPieces = 4;

    explicit Stream(std::shared_ptr<const AudioClip> streamed)
        : clip(std::move(streamed)),
          decoder(OpenStream(*clip)),
          pieceFrames(std::max(clip->Frequency() / 4, 256)),
          scratch(static_cast<std::size_t>(pieceFrames * clip->Channels())) {
        alGenBuffers(kPieces, buffers);
    }
    ~Stream() {
        if (buffers[0]) alDeleteBuffers(kPieces, buffers);
    }

    std::shared_ptr<const AudioClip> clip;
    VorbisDecoder decoder;
    int pieceFrames;
    std::vector<std::int16_t> scratch;
    ALuint buffers[kPieces] = {};
    std::int64_t starts[kPieces] = {};  // the clip's frame at each piece's start
    int head = 0;
    int queued = 0;
    bool ended = false;  // the last piece is queued
};

AudioVoice::AudioVoice(AudioDevice& device) : device_(&device) {
    device.Add(*this);
}

AudioVoice::~AudioVoice() {
    if (!device_) return;
    if (source_) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
    }
    stream_.reset();
    device_->Remove(*this);
}

void AudioVoice::Detach() {
    // The device's context deletes the source and the stream's buffers with itself.
    if (source_ && started_) time_ = Time();
    source_ = 0;
    if (stream_) std::fill(std::begin(stream_->buffers), std::end(stream_->buffers), 0);
    stream_.reset();
    device_ = nullptr;
}

bool AudioVoice::Sounding() const {
    return started_ && !paused_ && !(device_ && device_->applicationPaused_);
}

float AudioVoice::EffectiveGain() const {
    return gain_ * (group_ ? group_->Gain() : 1.0f);
}

void AudioVoice::Play(std::shared_ptr<const AudioClip> clip, double seconds) {
    Stop();
    clip_ = std::move(clip);
    if (!clip_) return;
    started_ = true;
    time_ = std::clamp(seconds, 0.0, clip_->Length());

    const bool streamed = clip_->IsStreamed() && device_ && device_->Output() != AudioOutput::None;
    const unsigned buffer = streamed ? 0 : device_ ? device_->BufferFor(clip_) : 0;
    if ((buffer || streamed) && !source_) {
        alGetError();
        alGenSources(1, &source_);
        if (alGetError() != AL_NO_ERROR) {
            source_ = 0;
            Log::Warning("{}: every sound channel is taken; it plays silently.", clip_->Name());
        } else {
            alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source_, AL_POSITION, 0, 0, 0);
            alSourcef(source_, AL_MAX_GAIN, kMaximumGain);
            // A stereo clip's channels go straight to the speakers' channels.
            alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
            appliedGain_ = -1.0f;
        }
    }
    if (!source_) return;
    if (stream_ && stream_->clip != clip_) {
        ClearQueue(source_);
        stream_.reset();
    }
    if (streamed) {
        if (!stream_) stream_ = std::make_unique<Stream>(clip_);
        alSourcei(source_, AL_LOOPING, AL_FALSE);
        alSourcef(source_, AL_PITCH, pitch_);
        ApplyGain();
        StartStream();
        return;
    }
    if (!buffer) {
        // Keeps its own time below, as without an output.
        alDeleteSources(1, &source_);
        source_ = 0;
        return;
    }
    alSourceRewind(source_);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSourcef(source_, AL_PITCH, pitch_);
    ApplyGain();
    // Set while initial, the offset takes effect when the source starts.
    alSourcei(source_, AL_SAMPLE_OFFSET,
              static_cast<ALint>(std::floor(time_ * clip_->Frequency())));
    ApplyRun();
}

void AudioVoice::Stop() {
    started_ = false;
    time_ = 0;
    if (source_) alSourceStop(source_);
}

void AudioVoice::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    ApplyRun();
}

void AudioVoice::ApplyRun() {
    if (!source_ || !started_) return;
    const ALint state = SourceState(source_);
    if (Sounding()) {
        if (state == AL_PAUSED || state == AL_INITIAL) alSourcePlay(source_);
    } else if (state == AL_PLAYING) {
        alSourcePause(source_);
    }
}

bool AudioVoice::IsStarted() const {
    PollEnd();
    return started_;
}

void AudioVoice::PollEnd() const {
    // A stream that ran dry before its end is not over: ServiceStream restarts it.
    if (source_ && started_ && (!stream_ || stream_->ended) && SourceState(source_) == AL_STOPPED) {
        started_ = false;
        time_ = 0;
    }
}

double AudioVoice::Time() const {
    PollEnd();
    if (!started_ || !clip_) return 0;
    if (!source_) return time_;
    const ALint state = SourceState(source_);
    if (state == AL_INITIAL) return time_;
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    if (!stream_) return static_cast<double>(offset) / clip_->Frequency();
    if (stream_->queued == 0) return time_;
    // The offset counts from the oldest piece still queued, which may lie before a wrap.
    const std::int64_t frame = (stream_->starts[stream_->head] + offset) % clip_->FrameCount();
    return static_cast<double>(frame) / clip_->Frequency();
}

void AudioVoice::SetTime(double seconds) {
    if (!clip_) return;
    if (!std::isfinite(seconds)) seconds = 0;
    time_ = std::clamp(seconds, 0.0, clip_->Length());
    if (!started_) return;
    if (stream_) {
        StartStream();
    } else if (source_) {
        alSourcei(source_, AL_SAMPLE_OFFSET,
                  static_cast<ALint>(std::floor(time_ * clip_->Frequency())));
    }
}

void AudioVoice::SetGain(float gain) {
    gain_ = std::max(0.0f, gain);
    ApplyGain();
}

void AudioVoice::SetPitch(float pitch) {
    pitch_ = pitch;
    if (source_) alSourcef(source_, AL_PITCH, pitch_);
}

void AudioVoice::SetLoop(bool loop) {
    loop_ = loop;
    if (source_ && !stream_) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioVoice::SetGroup(std::shared_ptr<AudioMixerGroup> group) {
    group_ = std::move(group);
    ApplyGain();
}

void AudioVoice::ApplyGain() {
    if (group_) mixerVersion_ = group_->Mixer().Version();
    if (!source_) return;
    const float gain = EffectiveGain();
    if (gain == appliedGain_) return;
    appliedGain_ = gain;
    alSourcef(source_, AL_GAIN, gain);
}

void AudioVoice::Refresh(double elapsedSeconds) {
    if (group_ && group_->Mixer().Version() != mixerVersion_) ApplyGain();
    if (!started_) return;
    if (source_) {
        if (stream_) ServiceStream();
        PollEnd();
        return;
    }
    if (!Sounding() || !clip_) return;
    const double length = clip_->Length();
    time_ += elapsedSeconds * pitch_;
    if (time_ < length) return;
    if (loop_ && length > 0) {
        time_ = std::fmod(time_, length);
    } else {
        started_ = false;
        time_ = 0;
    }
}

void AudioVoice::StartStream() {
    Stream& stream = *stream_;
    ClearQueue(source_);
    stream.head = 0;
    stream.queued = 0;
    stream.ended = false;
    auto frame = static_cast<std::int64_t>(std::floor(time_ * clip_->Frequency()));
    if (frame >= clip_->FrameCount()) frame = 0;
    if (!stream.decoder.Seek(frame)) {
        frame = 0;
        stream.decoder.Seek(0);
    }
    stream.starts[0] = frame;
    FillStream();
    ApplyRun();
}

void AudioVoice::FillStream() {
    Stream& stream = *stream_;
    const int channels = clip_->Channels();
    const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (stream.queued < Stream::kPieces && !stream.ended) {
        const int slot = (stream.head + stream.queued) % Stream::kPieces;
        // Where this piece starts: where the one before ended (every piece but the last is
        // whole), or where StartStream put the first.
        if (stream.queued > 0) {
            const int previous = (slot + Stream::kPieces - 1) % Stream::kPieces;
            stream.starts[slot] = stream.starts[previous] + stream.pieceFrames;
        }
        int filled = 0;
        bool wrapped = false;
        while (filled < stream.pieceFrames) {
            const int got = stream.decoder.Read(stream.scratch.data() + filled * channels,
                                                stream.pieceFrames - filled);
            filled += got;
            if (got > 0) continue;
            // The end: a loop goes back to the start, once a piece so that an empty stream
            // cannot spin.
            if (!loop_ || wrapped || !stream.decoder.Seek(0)) {
                stream.ended = true;
                break;
            }
            wrapped = true;
        }
        if (filled == 0) break;
        alBufferData(stream.buffers[slot], format, stream.scratch.data(),
                     static_cast<ALsizei>(filled * channels * 2), clip_->Frequency());
        alSourceQueueBuffers(source_, 1, &stream.buffers[slot]);
        ++stream.queued;
    }
}

void AudioVoice::ServiceStream() {
    if (!started_) return;
    Stream& stream = *stream_;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    const ALint state = SourceState(source_);
    if (state == AL_STOPPED && stream.ended) return;  // played out; PollEnd notes it
    for (; processed > 0 && stream.queued > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        stream.head = (stream.head + 1) % Stream::kPieces;
        --stream.queued;
    }
    FillStream();
    // Ran dry (a long stall): go on from what is queued now.
    if (state == AL_STOPPED && stream.queued > 0 && Sounding()) alSourcePlay(source_);
}

}  // namespace Engine
