#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <AL/alext.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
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

}  // namespace

AudioVoice::AudioVoice(AudioDevice& device) : device_(&device) {
    device.Add(*this);
}

AudioVoice::~AudioVoice() {
    if (!device_) return;
    if (source_) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
    }
    device_->Remove(*this);
}

void AudioVoice::Detach() {
    // The device's context deletes the source with itself.
    if (source_ && started_) time_ = Time();
    source_ = 0;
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

    const unsigned buffer = device_ ? device_->BufferFor(clip_) : 0;
    if (buffer && !source_) {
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
    if (source_ && started_ && SourceState(source_) == AL_STOPPED) {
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
    return static_cast<double>(offset) / clip_->Frequency();
}

void AudioVoice::SetTime(double seconds) {
    if (!clip_) return;
    if (!std::isfinite(seconds)) seconds = 0;
    time_ = std::clamp(seconds, 0.0, clip_->Length());
    if (!started_) return;
    if (source_) {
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
    if (source_) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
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

}  // namespace Engine
