#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class VorbisDecoder;

// A sound: mono or stereo, either fully decoded into memory (interleaved PCM, as 16-bit integers or
// 32-bit floats) or, for long music, kept as its Ogg Vorbis file and decoded while it plays.
// Clips are shared and never change once made, so any thread may load one. The output device
// copies a decoded clip's samples into its own buffer the first time it plays.
class AudioClip {
public:
    enum class SampleFormat { Int16, Float32 };

    // Decodes an Ogg Vorbis or WAV file, told apart by content. Any fault (missing, truncated,
    // damaged, more than two channels) throws LoadException naming the file.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& file);
    // As Load, from bytes in memory; `name` stands for the file in messages.
    static std::shared_ptr<const AudioClip> FromMemory(std::span<const std::byte> bytes,
                                                       std::string name);
    // As Load and FromMemory, for Ogg Vorbis only, keeping the sound compressed: where decoded
    // a long track takes its samples twice over (here and in the output's copy), one loaded so
    // takes nothing but its name and is read from its file as it plays, and one from memory
    // keeps its bytes. The file is checked as far as its first samples and its length; damage
    // further on, or a file gone by the time it plays, ends it early.
    static std::shared_ptr<const AudioClip> LoadStreamed(const std::filesystem::path& file);
    static std::shared_ptr<const AudioClip> FromMemoryStreamed(std::span<const std::byte> bytes,
                                                               std::string name);
    // A clip from samples made in code: `samples` holds `channels` values a frame, interleaved.
    // Throws ArgumentException for another shape.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int channels,
                                                        int frequency,
                                                        std::span<const float> samples);
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int channels,
                                                        int frequency,
                                                        std::span<const std::int16_t> samples);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    // Frames a second.
    int Frequency() const { return frequency_; }
    SampleFormat Format() const { return format_; }
    // Frames (one sample for each channel).
    std::int64_t FrameCount() const { return frames_; }
    // Length in seconds.
    double Length() const { return static_cast<double>(frames_) / frequency_; }
    // The interleaved samples in Format(), FrameCount() * Channels() of them; empty when streamed.
    std::span<const std::byte> Data() const { return data_; }
    bool IsStreamed() const { return streamed_; }
    // A streamed clip's Ogg Vorbis file: its bytes when made from memory, otherwise its path.
    std::span<const std::byte> Encoded() const { return encoded_; }
    const std::filesystem::path& StreamedFile() const { return streamedFile_; }

    // Identifies the clip to the device's buffer cache; never reused within a process.
    std::uint64_t Id() const { return id_; }

private:
    AudioClip(std::string name, int channels, int frequency, SampleFormat format,
              std::vector<std::byte> data);
    // A streamed clip of the shape `decoder` reads, checked as far as its first samples.
    static std::shared_ptr<AudioClip> Streamed(VorbisDecoder& decoder, std::string name);
    template <class T>
    static std::shared_ptr<const AudioClip> Make(std::string name, int channels, int frequency,
                                                 std::span<const T> samples);

    std::string name_;
    int channels_;
    int frequency_;
    SampleFormat format_;
    std::int64_t frames_;
    std::vector<std::byte> data_;
    std::vector<std::byte> encoded_;
    std::filesystem::path streamedFile_;
    bool streamed_ = false;
    std::uint64_t id_;
};

}  // namespace Engine
