/*
 * Plays a main clip and overlapping one-shots by driving AudioVoice objects, created when first
 * needed and then kept for reuse. The source's own fields hold the settings; setters store a value
 * and push it to the voices that exist, and later voices pick it up when they are made or played.
 * Disabling stops the voices but keeps them, while destroying the component frees them. The
 * position lives in the main voice while that is started, and in startAt_ otherwise.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

constexpr float kMaximumPitch = 3.0f;

// NaN becomes the low bound, because std::clamp would return it unchanged.
float Clamp(float value, float low, float high) {
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() = default;

// Visits idle voices as well as sounding ones. The main voice has scale 1, a one-shot the scale it
// was last played with.
template <class F>
void AudioSource::ForEachVoice(F&& f) {
    if (main_) f(*main_, 1.0f);
    for (auto& shot : oneShots_) f(*shot.voice, shot.scale);
}

// Creates the voice on first use and hands it the settings made before it existed, which the
// setters could only store.
AudioVoice& AudioSource::MainVoice() {
    if (!main_) {
        main_ = std::make_unique<AudioVoice>(AudioDevice::Current());
        main_->SetGain(volume_);
        main_->SetPitch(pitch_);
        main_->SetLoop(loop_);
        main_->SetGroup(group_);
    }
    return *main_;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip == clip_) return;
    if (main_) main_->Stop();
    clip_ = std::move(clip);
    // A start position chosen for the old clip means nothing in the new one.
    startAt_ = 0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp(volume, 0.0f, 1.0f);
    // A one-shot keeps its own proportion: volume 0.5 with scale 0.8 gives a gain of 0.4.
    ForEachVoice([this](AudioVoice& voice, float scale) { voice.SetGain(volume_ * scale); });
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = Clamp(pitch, 0.0f, kMaximumPitch);
    ForEachVoice([this](AudioVoice& voice, float) { voice.SetPitch(pitch_); });
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (main_) main_->SetLoop(loop);
}

void AudioSource::SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) {
    group_ = std::move(group);
    ForEachVoice([this](AudioVoice& voice, float) { voice.SetGroup(group_); });
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("{}: an audio source that is not active and enabled cannot play.",
                     HasOwner() ? Name() : std::string("(detached)"));
        return;
    }
    if (!clip_) return;
    AudioVoice& voice = MainVoice();
    paused_ = false;
    // A voice's pause flag survives its Stop, so without this the clip would start held.
    voice.SetPaused(false);
    // The voice stops itself first, so calling Play on a playing source restarts the clip.
    voice.Play(clip_, startAt_);
    // The position set by SetTime serves one start; the next Play begins at 0.
    startAt_ = 0;
}

void AudioSource::Stop() {
    paused_ = false;
    startAt_ = 0;
    ForEachVoice([](AudioVoice& voice, float) {
        // Stopped before the pause is lifted, since unpausing a voice that is still started would
        // resume its sound.
        voice.Stop();
        voice.SetPaused(false);
    });
}

void AudioSource::Pause() {
    paused_ = true;
    ForEachVoice([](AudioVoice& voice, float) { voice.SetPaused(true); });
}

void AudioSource::UnPause() {
    paused_ = false;
    ForEachVoice([](AudioVoice& voice, float) { voice.SetPaused(false); });
}

void AudioSource::PrepareVoices(int oneShots) {
    MainVoice();
    // A negative count would become a huge size in the cast.
    oneShots_.reserve(static_cast<std::size_t>(std::max(oneShots, 0)));
    // Counts voices already there: with 2 present and 5 asked for, 3 are added.
    while (static_cast<int>(oneShots_.size()) < oneShots) {
        oneShots_.push_back({std::make_unique<AudioVoice>(AudioDevice::Current()), 1.0f});
        // The group is set here because PlayOneShot gives it only to voices it creates; gain and
        // pitch it sets before each play.
        oneShots_.back().voice->SetGroup(group_);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("{}: an audio source that is not active and enabled cannot play.",
                     HasOwner() ? Name() : std::string("(detached)"));
        return;
    }
    // A voice whose one-shot has ended is used again; the list grows only to the most that
    // ever overlapped.
    auto free = std::find_if(oneShots_.begin(), oneShots_.end(),
                             [](const OneShot& shot) { return !shot.voice->IsStarted(); });
    // A paused one-shot still counts as started, so its voice is not taken over.
    if (free == oneShots_.end()) {
        oneShots_.push_back({std::make_unique<AudioVoice>(AudioDevice::Current()), 1.0f});
        // push_back may move the list's storage, which invalidates the old iterator.
        free = oneShots_.end() - 1;
        free->voice->SetGroup(group_);
    }
    // There is no upper limit, so a scale above 1 can make a shot louder than the source's volume.
    free->scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    AudioVoice& voice = *free->voice;
    voice.SetGain(volume_ * free->scale);
    voice.SetPitch(pitch_);
    // This frees just this voice: a one-shot played after Pause sounds while the others stay held.
    voice.SetPaused(false);
    voice.Play(std::move(clip), 0);
}

bool AudioSource::IsPlaying() const {
    if (main_ && main_->IsPlaying()) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [](const OneShot& shot) { return shot.voice->IsPlaying(); });
}

// A paused clip is still started, so its position comes from the voice.
double AudioSource::Time() const {
    if (main_ && main_->IsStarted()) return main_->Time();
    return startAt_;
}

void AudioSource::SetTime(double seconds) {
    // NaN, infinities and negative times all mean the beginning.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    if (clip_) seconds = std::min(seconds, clip_->Length());
    if (main_ && main_->IsStarted()) {
        main_->SetTime(seconds);
    } else {
        startAt_ = seconds;
    }
}

void AudioSource::DescribeFields(FieldVisitor& fields) {
    fields.Field("volume", volume_);
    fields.Field("pitch", pitch_);
    fields.Field("loop", loop_);
    fields.Field("playOnAwake", playOnAwake_);
}

void AudioSource::OnEnable() {
    // Loaded fields arrive unchecked.
    volume_ = Clamp(volume_, 0.0f, 1.0f);
    pitch_ = Clamp(pitch_, 0.0f, kMaximumPitch);
    // Comes after the clamps because Play may create the main voice from these fields.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // Stop also clears the position, so enabling the source again does not go on from where it was
    // cut off.
    Stop();
}

void AudioSource::OnDestroy() {
    // Destroying a voice deletes its OpenAL source and takes it off the device.
    oneShots_.clear();
    main_.reset();
}

void AudioSource::OnApplicationPause(bool) {
    // Current() opens the device on first use, so a source without voices leaves it alone.
    if (main_ || !oneShots_.empty()) AudioDevice::Current().SyncApplicationPause();
}

}  // namespace Engine
