/*
 * Takes a clip from memory through FFmpeg: Read and Seek serve the bytes, the demuxer cuts them
 * into packets, the codec turns packets into frames, and the scaler turns frames into RGBA. The
 * constructor builds this chain in order, and if it throws, State frees what was made. NextFrame
 * asks the codec first and reads packets only when no frame is ready, as one packet may yield none
 * or several. Rewind resets both demuxer and codec, so decoding can start over after the end.
 */
#include "engine/video/VideoDecoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Exception.h"
#include "engine/video/FfmpegLibrary.h"

namespace Engine::detail {

namespace {
constexpr int kIoBufferBytes = 32 * 1024;
constexpr int kMaxSide = 4096;
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,nut";

struct Memory {
    std::vector<std::uint8_t> bytes;
    std::int64_t position = 0;
};

// FFmpeg's read callback: copies at most what is left and moves the position. The end is reported
// as AVERROR_EOF, not 0. With 100 bytes and the position at 90, a request for 32 yields 10, and
// the next one the end.
int Read(void* opaque, std::uint8_t* buffer, int size) {
    auto& memory = *static_cast<Memory*>(opaque);
    const std::int64_t left = static_cast<std::int64_t>(memory.bytes.size()) - memory.position;
    if (left <= 0) return AVERROR_EOF;
    const int count = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buffer, memory.bytes.data() + memory.position, static_cast<std::size_t>(count));
    memory.position += count;
    return count;
}

// FFmpeg's seek callback: returns the new position, or -1 with the position unchanged. The very
// end is a valid target, after which Read reports the end.
std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto& memory = *static_cast<Memory*>(opaque);
    const auto size = static_cast<std::int64_t>(memory.bytes.size());
    if (whence == AVSEEK_SIZE) return size;
    std::int64_t target = offset;
    // AVSEEK_FORCE is a flag that may be added to the origin and would keep the cases from
    // matching.
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_CUR: target = memory.position + offset; break;
        case SEEK_END: target = size + offset; break;
        default: break;
    }
    if (target < 0 || target > size) return -1;
    memory.position = target;
    return target;
}

// A clip that names another resource (a playlist, a reference) opens nothing.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}
}  // namespace

struct VideoDecoder::State {
    const FfmpegLibrary& f = FfmpegLibrary::Get();
    Memory memory;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scale = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;
    bool draining = false;

    // Runs for a half-built decoder too, as state_ is already complete when the constructor's body
    // throws; hence the null tests. The format context reads through io, so it closes first.
    ~State() {
        if (scale) f.sws_freeContext(scale);
        if (frame) f.av_frame_free(&frame);
        if (packet) f.av_packet_free(&packet);
        if (codec) f.avcodec_free_context(&codec);
        if (format) f.avformat_close_input(&format);
        if (io) {
            // The buffer is freed through io since FFmpeg may have replaced the one handed over,
            // and avio_context_free leaves it alone.
            f.av_free(io->buffer);
            f.avio_context_free(&io);
        }
    }
    [[noreturn]] void Fail(const std::string& what, int code) const {
        throw LoadException(fmt::format("The video clip {}: {}.", what, f.ErrorText(code)));
    }
};

VideoDecoder::VideoDecoder(std::vector<std::uint8_t> clip) : state_(std::make_unique<State>()) {
    State& s = *state_;
    const FfmpegLibrary& f = s.f;
    s.memory.bytes = std::move(clip);
    auto* buffer = static_cast<unsigned char*>(f.av_malloc(kIoBufferBytes));
    s.io = f.avio_alloc_context(buffer, kIoBufferBytes, 0, &s.memory, Read, nullptr, Seek);
    if (!s.io) {
        f.av_free(buffer);
        throw LoadException("The video clip cannot be read: out of memory.");
    }
    s.format = f.avformat_alloc_context();
    s.format->pb = s.io;
    // Marks pb as the caller's own, so closing the format leaves io for ~State to free.
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    s.format->io_open = RefuseOpen;
    s.format->format_whitelist = f.av_strdup(kFormats);
    s.format->protocol_whitelist = f.av_strdup("none");
    if (int code = f.avformat_open_input(&s.format, nullptr, nullptr, nullptr); code < 0) {
        s.format = nullptr;  // freed by the failed open
        s.Fail("is not a clip of a known kind", code);
    }
    if (int code = f.avformat_find_stream_info(s.format, nullptr); code < 0) {
        s.Fail("has no readable streams", code);
    }
    const AVCodec* decoder = nullptr;
    s.stream = f.av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s.stream < 0 || !decoder) s.Fail("has no video this program can decode", s.stream);
    AVStream* stream = s.format->streams[s.stream];
    s.timeBase = av_q2d(stream->time_base);
    s.codec = f.avcodec_alloc_context3(decoder);
    f.avcodec_parameters_to_context(s.codec, stream->codecpar);
    if (int code = f.avcodec_open2(s.codec, decoder, nullptr); code < 0) {
        s.Fail("cannot be decoded", code);
    }
    if (s.codec->width <= 0 || s.codec->height <= 0 || s.codec->width > kMaxSide ||
        s.codec->height > kMaxSide) {
        throw LoadException(fmt::format("The video clip's size {} x {} is out of range.",
                                        s.codec->width, s.codec->height));
    }
    s.scale =
        f.sws_getContext(s.codec->width, s.codec->height, s.codec->pix_fmt, s.codec->width,
                         s.codec->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scale) throw LoadException("The video clip's pixel format cannot be converted.");
    s.packet = f.av_packet_alloc();
    s.frame = f.av_frame_alloc();
}

VideoDecoder::~VideoDecoder() = default;

int VideoDecoder::Width() const {
    return state_->codec->width;
}
int VideoDecoder::Height() const {
    return state_->codec->height;
}

bool VideoDecoder::NextFrame(std::vector<std::uint8_t>& rgba, double& seconds) {
    State& s = *state_;
    const FfmpegLibrary& f = s.f;
    for (;;) {
        const int received = f.avcodec_receive_frame(s.codec, s.frame);
        if (received == 0) {
            const int width = s.codec->width;
            const int height = s.codec->height;
            if (s.frame->width != width || s.frame->height != height) continue;
            rgba.resize(static_cast<std::size_t>(width) * height * 4);
            std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
            int strides[4] = {width * 4, 0, 0, 0};
            f.sws_scale(s.scale, s.frame->data, s.frame->linesize, 0, height, planes, strides);
            const std::int64_t pts = s.frame->best_effort_timestamp;
            // Ticks to seconds: 180000 at a time base of 1/90000 is 2. A frame without a timestamp
            // counts as time 0.
            seconds = pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts) * s.timeBase;
            return true;
        }
        if (received == AVERROR_EOF) return false;
        // With the null packet sent there is nothing left to feed, so any other result also ends
        // the clip instead of looping.
        if (s.draining) return false;
        // Feed the decoder the next packet of the video stream.
        for (;;) {
            const int read = f.av_read_frame(s.format, s.packet);
            if (read < 0) {
                s.draining = true;
                // A null packet asks the codec for the frames it still holds back, and the outer
                // loop goes on to collect them. A read error ends the clip the same way as its
                // true end.
                f.avcodec_send_packet(s.codec, nullptr);
                break;
            }
            if (s.packet->stream_index == s.stream) {
                f.avcodec_send_packet(s.codec, s.packet);  // a damaged packet is skipped
                f.av_packet_unref(s.packet);
                break;
            }
            f.av_packet_unref(s.packet);
        }
    }
}

// The codec has to be flushed after the seek: it may hold frames from the old position, and once
// drained it takes no packets until then. Clearing draining lets NextFrame feed it again.
void VideoDecoder::Rewind() {
    State& s = *state_;
    s.f.av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD);
    s.f.avcodec_flush_buffers(s.codec);
    s.draining = false;
}

}  // namespace Engine::detail
