#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

struct stb_vorbis;

namespace Engine {

// An Ogg Vorbis stream being decoded to 16-bit samples. Private to the audio package. The decoder
// works in memory of its own, grown at opening until the stream's tables fit, so nothing it
// allocates outlives it whatever a damaged stream leads it to; reading allocates nothing.
// The bytes must outlive the decoder.
class VorbisDecoder {
public:
    // Throws LoadException, "name: reason", when the stream cannot be opened or is not mono or
    // stereo.
    VorbisDecoder(std::span<const std::byte> bytes, std::string_view name);
    // Reads the stream from a file as it decodes, holding none of it but the C library's buffer.
    VorbisDecoder(const std::filesystem::path& file, std::string_view name);
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // The length that the last page claims, in frames; 0 when it cannot be found.
    std::int64_t ClaimedFrames() const;

    // Decodes up to `frames` frames into `out` (Channels() samples a frame); 0 at the end.
    int Read(std::int16_t* out, int frames);
    // Moves to a frame; false when the stream will not seek there.
    bool Seek(std::int64_t frame);
    // Why the last step failed, in words.
    std::string_view LastError() const;

private:
    // Opens with `open(alloc, error)` in a growing arena, then reads the stream's shape.
    template <class Open>
    void OpenWith(Open open, std::string_view name);

    std::vector<char> arena_;
    stb_vorbis* vorbis_ = nullptr;
    int channels_ = 0;
    int frequency_ = 0;
};

// Turns an open failure of the decoder into words.
std::string_view DescribeVorbisError(int code);

}  // namespace Engine
