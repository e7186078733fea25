/*
 * Opens an Ogg Vorbis stream with stb_vorbis, from memory or from a file, and hands out its
 * samples as interleaved 16-bit frames. Both constructors go through OpenWith, which finds a large
 * enough arena and turns away streams that are not mono or stereo, so the other methods can count
 * on an open handle. Opening failures are thrown as LoadException; later ones come back as 0 or
 * false, with the reason in LastError().
 */
#include "engine/audio/VorbisDecoder.h"

#include <limits>

#include <fmt/format.h>
// The decoder itself comes compiled, from the stb library.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/Exception.h"

namespace Engine {
namespace {

// Enough for common streams' tables, and the most that any may take.
constexpr std::size_t kFirstArena = 256 * 1024;
// The sizes tried are 256 KiB, then 1, 4, 16 and 64 MiB; the next step, 256 MiB, is over the
// limit. The largest still fits the int that stb_vorbis_alloc takes.
constexpr std::size_t kLargestArena = 64 * 1024 * 1024;

[[noreturn]] void Fail(std::string_view name, std::string_view what) {
    throw LoadException(fmt::format("{}: {}", name, what));
}

}  // namespace

std::string_view DescribeVorbisError(int code) {
    switch (code) {
        case VORBIS_outofmem: return "out of memory";
        case VORBIS_file_open_failure: return "the file cannot be opened";
        case VORBIS_unexpected_eof: return "the file ends early";
        case VORBIS_invalid_setup: return "the setup header is damaged";
        case VORBIS_invalid_stream: return "the stream is damaged";
        case VORBIS_missing_capture_pattern: return "a page is damaged";
        case VORBIS_invalid_stream_structure_version: return "unknown stream version";
        case VORBIS_continued_packet_flag_invalid: return "a packet is damaged";
        case VORBIS_incorrect_stream_serial_number: return "pages of another stream";
        case VORBIS_invalid_first_page: return "the first page is damaged";
        case VORBIS_bad_packet_type: return "a header packet is damaged";
        case VORBIS_cant_find_last_page: return "the last page is missing";
        case VORBIS_seek_failed: return "seeking failed";
        case VORBIS_ogg_skeleton_not_supported: return "Ogg skeleton streams are not supported";
        default: return "the stream is damaged";
    }
}

template <class Open>
void VorbisDecoder::OpenWith(Open open, std::string_view name) {
    // Set to out-of-memory beforehand so that the loop is entered; any other error, or an open
    // handle, ends it.
    int error = VORBIS_outofmem;
    for (std::size_t size = kFirstArena; !vorbis_ && error == VORBIS_outofmem; size *= 4) {
        if (size > kLargestArena) Fail(name, "its decoding tables are too large");
        // The handle and its tables live inside this buffer. It may be resized here, while nothing
        // is open, but must stay put afterwards.
        arena_.assign(size, 0);
        const stb_vorbis_alloc alloc{arena_.data(), static_cast<int>(arena_.size())};
        vorbis_ = open(&alloc, &error);
    }
    if (!vorbis_) Fail(name, DescribeVorbisError(error));
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    channels_ = info.channels;
    frequency_ = static_cast<int>(info.sample_rate);
    if (channels_ < 1 || channels_ > 2) {
        // A constructor that throws gets no destructor call, so the handle is closed here by hand.
        stb_vorbis_close(vorbis_);
        vorbis_ = nullptr;
        Fail(name, fmt::format("{} channels; only mono and stereo sounds are played", channels_));
    }
}

VorbisDecoder::VorbisDecoder(std::span<const std::byte> bytes, std::string_view name) {
    // The library takes the length as an int, and the cast below would garble a larger one.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        Fail(name, "the file is too large");
    OpenWith(
        [bytes](const stb_vorbis_alloc* alloc, int* error) {
            return stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size()), error, alloc);
        },
        name);
}

VorbisDecoder::VorbisDecoder(const std::filesystem::path& file, std::string_view name) {
    const std::string path = file.string();
    OpenWith([&path](const stb_vorbis_alloc* alloc,
                     int* error) { return stb_vorbis_open_filename(path.c_str(), error, alloc); },
             name);
}

VorbisDecoder::~VorbisDecoder() {
    // Runs before the members are destroyed, so the arena that holds the handle is still there.
    stb_vorbis_close(vorbis_);
}

std::int64_t VorbisDecoder::ClaimedFrames() const {
    return stb_vorbis_stream_length_in_samples(vorbis_);
}

int VorbisDecoder::Read(std::int16_t* out, int frames) {
    // The library takes the room in samples but answers in frames: 512 stereo frames ask for 1024
    // samples and return at most 512.
    const int got =
        stb_vorbis_get_samples_short_interleaved(vorbis_, channels_, out, frames * channels_);
    return got < 0 ? 0 : got;
}

bool VorbisDecoder::Seek(std::int64_t frame) {
    // The library counts in unsigned, so a larger frame number would wrap round to a wrong place.
    if (frame < 0 || frame > std::numeric_limits<unsigned>::max()) return false;
    if (frame == 0) return stb_vorbis_seek_start(vorbis_) != 0;
    return stb_vorbis_seek(vorbis_, static_cast<unsigned>(frame)) != 0;
}

// Asking the library for its error also clears it, so a second call in a row falls to the default
// text.
std::string_view VorbisDecoder::LastError() const {
    return DescribeVorbisError(stb_vorbis_get_error(vorbis_));
}

}  // namespace Engine
