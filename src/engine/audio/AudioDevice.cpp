/*
 * Plays sound through OpenAL, with one device for each runtime, opened on request or at first use.
 * A scheduler step in PostLateUpdate calls Refresh, which follows the application's pause, updates
 * the registered voices and frees the buffers of clips that are gone. BufferFor uploads a decoded
 * clip once and then finds it by its id. Without a context the device stays usable but silent:
 * voices are still refreshed, and BufferFor returns 0. A loopback device is mixed only when Render
 * is called.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {

// Where the runtime keeps its device.
struct DeviceSlot {
    std::unique_ptr<AudioDevice> device;
};

// Every buffer is stereo. The library would pan a mono sound into the middle of the stereo
// field, at about 0.6 of its level on each side; a 2D sound should play at its own level on
// both, as a stereo clip's channels do.
ALenum BufferFormat(const AudioClip& clip) {
    // No mono case is needed, because BufferFor doubles mono samples before it uploads them.
    return clip.Format() == AudioClip::SampleFormat::Int16 ? AL_FORMAT_STEREO16
                                                           : AL_FORMAT_STEREO_FLOAT32;
}

// A mono clip's samples, each twice.
std::vector<std::byte> Doubled(std::span<const std::byte> data, std::size_t width) {
    // `width` is the size of one sample in bytes, so samples are repeated whole: 16-bit A B
    // becomes A A B B.
    std::vector<std::byte> out(data.size() * 2);
    for (std::size_t i = 0, o = 0; i < data.size(); i += width, o += 2 * width) {
        std::copy_n(data.data() + i, width, out.data() + o);
        std::copy_n(data.data() + i, width, out.data() + o + width);
    }
    return out;
}

}  // namespace

struct AudioDevice::Backend {
    struct Buffer {
        // Weak, so that the cache does not keep a clip alive; once it expires, PruneBuffers frees
        // the buffer.
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
        std::size_t bytes = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Set for loopback only, and null otherwise; Render turns the other outputs away before it
    // gets to use this.
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::unordered_map<std::uint64_t, Buffer> buffers;
    // Not owned. A voice has to be taken out with Remove before it is destroyed, since Refresh
    // calls through these pointers.
    std::vector<AudioVoice*> voices;
    // Cleared when the device goes, so that a step left in the scheduler does nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Returns false when the speakers cannot be opened, which lets the constructor fall back to
    // silence. Loopback throws instead, as its caller wants the mixed samples.
    bool Connect(AudioOutput output, int sampleRate) {
        std::vector<ALCint> attributes{ALC_FREQUENCY, sampleRate};
        if (output == AudioOutput::Loopback) {
            if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
                throw NotSupportedException("The audio library cannot mix into memory.");
            auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
                alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
            render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
                alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
            device = open ? open(nullptr) : nullptr;
            if (!device || !supported || !render ||
                !supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
                throw NotSupportedException(fmt::format(
                    "The audio library cannot mix stereo floats at {} Hz.", sampleRate));
            }
            // The mix as it is: no limiter or head-related filters between it and the test.
            attributes.insert(
                attributes.end(),
                {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                 ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
        } else {
            device = alcOpenDevice(nullptr);
            if (!device) return false;
        }
        // The list is made of key and value pairs closed by a zero, so this has to come after the
        // last pair.
        attributes.push_back(0);
        context = alcCreateContext(device, attributes.data());
        if (!context || !alcMakeContextCurrent(context)) {
            if (output == AudioOutput::Loopback)
                throw NotSupportedException("The audio library refused a mixing context.");
            // The device, and perhaps the context, exists by now. Close releases them and nulls
            // both pointers, and a null context is what marks the device as silent elsewhere.
            Close();
            return false;
        }
        // Sources are placed on the listener and never fade with distance: all sound is 2D.
        alDistanceModel(AL_NONE);
        return true;
    }

    // The order is fixed: deleting buffers needs the current context, and the context must go
    // before its device. Nulled pointers and an emptied map make a second call harmless.
    void Close() {
        for (auto& [id, buffer] : buffers) alDeleteBuffers(1, &buffer.name);
        buffers.clear();
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
            context = nullptr;
        }
        if (device) {
            alcCloseDevice(device);
            device = nullptr;
        }
    }

    void PruneBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.name);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// The first call settles on the speakers. Code that wants another output must call Open before
// anything gets here, or Open will throw.
AudioDevice& AudioDevice::Current() {
    auto& slot = Runtime::Current().Static<DeviceSlot>();
    if (!slot.device) return Open(AudioOutput::Speakers);
    return *slot.device;
}

AudioDevice& AudioDevice::Open(AudioOutput output, int sampleRate) {
    Runtime& runtime = Runtime::Current();
    auto& slot = runtime.Static<DeviceSlot>();
    if (slot.device) throw InvalidOperationException("This runtime has an audio device already.");
    if (sampleRate < 8000 || sampleRate > 192000) {
        throw ArgumentOutOfRangeException(
            fmt::format("A sample rate of {} Hz is out of range.", sampleRate));
    }
    // If the constructor throws, the slot stays empty and Open may be tried again.
    slot.device.reset(new AudioDevice(output, sampleRate));
    AudioDevice* device = slot.device.get();
    // The step can outlive the device, so it shares ownership of the flag and reads it before
    // touching the raw pointer. It passes unscaled time, so slow motion does not change what
    // voices are told has elapsed.
    runtime.Scheduler().AddStep(Phase::PostLateUpdate,
                                [device, alive = device->backend_->alive, &runtime] {
                                    if (!*alive) return false;
                                    device->Refresh(runtime.GetTime().unscaledDeltaTime);
                                    return true;
                                });
    return *device;
}

AudioDevice::AudioDevice(AudioOutput output, int sampleRate)
    : output_(output), sampleRate_(sampleRate), backend_(std::make_unique<Backend>()) {
    if (output == AudioOutput::None) return;
    if (!backend_->Connect(output, sampleRate)) {
        output_ = AudioOutput::None;
        Log::Info("No sound output could be opened; playing silently.");
        return;
    }
    // The library may mix at another rate than the one asked for, so the real one is read back;
    // the requested rate stays if the query yields nothing.
    ALCint rate = 0;
    alcGetIntegerv(backend_->device, ALC_FREQUENCY, 1, &rate);
    if (rate > 0) sampleRate_ = rate;
    if (Runtime* runtime = Runtime::CurrentOrNull()) applicationPaused_ = runtime->IsPaused();
}

AudioDevice::~AudioDevice() {
    *backend_->alive = false;
    // Voices that outlive the device keep their own time from here on.
    for (AudioVoice* voice : backend_->voices) voice->Detach();
    backend_->voices.clear();
    // Comes after the Detach calls, so that the context still exists while the voices let go.
    backend_->Close();
}

void AudioDevice::Render(std::span<float> stereo) {
    if (output_ == AudioOutput::Speakers)
        throw InvalidOperationException("Only a loopback device renders on request.");
    if (stereo.size() % 2 != 0) throw ArgumentException("Rendering takes whole stereo frames.");
    if (output_ == AudioOutput::None) {
        Refresh(0);
        std::fill(stereo.begin(), stereo.end(), 0.0f);
        return;
    }
    // In slices, so that streams are topped up as a running output would top them up.
    constexpr std::size_t kSliceFrames = 1024;
    // `at` counts floats, two to a frame. A span of 5000 floats is 2500 frames, mixed as 1024,
    // 1024 and 452.
    for (std::size_t at = 0; at < stereo.size(); at += 2 * kSliceFrames) {
        // Time passed is given as 0, since the frame step already reports it; the call is here for
        // the pause state and the streams.
        Refresh(0);
        const std::size_t frames = std::min(kSliceFrames, (stereo.size() - at) / 2);
        backend_->render(backend_->device, stereo.data() + at, static_cast<ALCsizei>(frames));
    }
}

std::size_t AudioDevice::VoiceCount() const {
    return backend_->voices.size();
}

// Counts bytes as uploaded, so mono clips weigh double: 1000 frames of 16-bit mono count as 4000.
std::size_t AudioDevice::BufferBytes() const {
    std::size_t bytes = 0;
    for (const auto& [id, buffer] : backend_->buffers) bytes += buffer.bytes;
    return bytes;
}

// The pause state is settled before the voices run. A voice must not call Add or Remove from its
// Refresh, as that would change the list during the loop.
void AudioDevice::Refresh(double elapsedSeconds) {
    SyncApplicationPause();
    for (AudioVoice* voice : backend_->voices) voice->Refresh(elapsedSeconds);
    if (backend_->context) backend_->PruneBuffers();
}

void AudioDevice::SyncApplicationPause() {
    Runtime* runtime = Runtime::CurrentOrNull();
    const bool paused = runtime && runtime->IsPaused();
    if (paused == applicationPaused_) return;
    // Stored before the loop, so the device already shows the new state when ApplyRun is called.
    // With no current runtime, the application counts as running.
    applicationPaused_ = paused;
    for (AudioVoice* voice : backend_->voices) voice->ApplyRun();
}

unsigned AudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    // 0 is OpenAL's name for no buffer. Streamed clips have no decoded data to upload.
    if (!backend_->context || !clip || clip->IsStreamed()) return 0;
    auto it = backend_->buffers.find(clip->Id());
    if (it != backend_->buffers.end()) return it->second.name;

    // Clears an error left by earlier calls, which would otherwise be blamed on the generation
    // below.
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("{}: no room for another sound buffer; it plays silently.", clip->Name());
        return 0;
    }
    // Declared outside the branch because `data` may point into it until alBufferData has copied
    // the samples.
    std::vector<std::byte> doubled;
    auto data = clip->Data();
    if (clip->Channels() == 1) {
        doubled = Doubled(data, clip->Format() == AudioClip::SampleFormat::Int16 ? 2 : 4);
        data = doubled;
    }
    alBufferData(name, BufferFormat(*clip), data.data(), static_cast<ALsizei>(data.size()),
                 clip->Frequency());
    // A refused clip is not cached, so the next request tries again and warns again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &name);
        Log::Warning("{}: the sound output refused its samples; it plays silently.", clip->Name());
        return 0;
    }
    backend_->buffers.emplace(clip->Id(), Backend::Buffer{clip, name, data.size()});
    return name;
}

void AudioDevice::Add(AudioVoice& voice) {
    backend_->voices.push_back(&voice);
}

void AudioDevice::Remove(AudioVoice& voice) {
    auto& voices = backend_->voices;
    // Drops every entry for the voice, and does nothing if it was not registered.
    voices.erase(std::remove(voices.begin(), voices.end(), &voice), voices.end());
}

}  // namespace Engine
