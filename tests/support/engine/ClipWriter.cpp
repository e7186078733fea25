/*
 * Encodes flat-coloured frames into an AVI held in memory, with FFmpeg loaded at run time, so the
 * program needs its headers but does not link to it. Each frame goes to the encoder, the packets
 * that come out go to the muxer, and the muxer's output reaches the result vector through a write
 * callback.
 */
#include "support/engine/ClipWriter.h"

#include <dlfcn.h>

#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace Testing {

namespace {
template <class F>
F Symbol(void* library, const char* name) {
    // A library that failed to load arrives here as null, so it is reported as its first missing
    // symbol.
    void* symbol = library ? dlsym(library, name) : nullptr;
    if (!symbol) throw std::runtime_error(std::string("FFmpeg lacks ") + name);
    return reinterpret_cast<F>(symbol);
}

int WriteBytes(void* opaque, std::uint8_t* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(opaque);
    out.insert(out.end(), data, data + size);
    return size;
}
}  // namespace

std::vector<std::uint8_t> WriteClip(int width, int height, int frames, int fps) {
    // The library versions have to match the headers compiled against, because the code below
    // reads and writes FFmpeg's struct fields directly.
    void* util = dlopen("libavutil.so.57", RTLD_NOW);
    void* codecLib = dlopen("libavcodec.so.59", RTLD_NOW);
    void* formatLib = dlopen("libavformat.so.59", RTLD_NOW);
#define SYM(lib, name) auto name##_ = Symbol<decltype(&::name)>(lib, #name)
    SYM(formatLib, avformat_alloc_output_context2);
    SYM(formatLib, avformat_new_stream);
    SYM(formatLib, avformat_write_header);
    SYM(formatLib, av_interleaved_write_frame);
    SYM(formatLib, av_write_trailer);
    SYM(formatLib, avformat_free_context);
    SYM(formatLib, avio_alloc_context);
    SYM(formatLib, avio_context_free);
    SYM(formatLib, avio_flush);
    SYM(codecLib, avcodec_find_encoder);
    SYM(codecLib, avcodec_alloc_context3);
    SYM(codecLib, avcodec_open2);
    SYM(codecLib, avcodec_parameters_from_context);
    SYM(codecLib, avcodec_send_frame);
    SYM(codecLib, avcodec_receive_packet);
    SYM(codecLib, avcodec_free_context);
    SYM(codecLib, av_packet_alloc);
    SYM(codecLib, av_packet_free);
    SYM(codecLib, av_packet_rescale_ts);
    SYM(util, av_frame_alloc);
    SYM(util, av_frame_free);
    SYM(util, av_frame_get_buffer);
    SYM(util, av_malloc);
    SYM(util, av_free);
#undef SYM
    std::vector<std::uint8_t> out;
    AVFormatContext* format = nullptr;
    avformat_alloc_output_context2_(&format, nullptr, "avi", nullptr);
    auto* buffer = static_cast<unsigned char*>(av_malloc_(4096));
    // The 1 makes the context writable, and the null callbacks are read and seek: output can only
    // be appended, never patched.
    AVIOContext* io = avio_alloc_context_(buffer, 4096, 1, &out, nullptr, WriteBytes, nullptr);
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;

    const AVCodec* encoder = avcodec_find_encoder_(AV_CODEC_ID_MPEG4);
    AVCodecContext* codec = avcodec_alloc_context3_(encoder);
    codec->width = width;
    codec->height = height;
    codec->time_base = {1, fps};
    codec->framerate = {fps, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // Makes each frame a key frame, so it can be decoded without the ones before it.
    codec->gop_size = 1;
    codec->bit_rate = 400000;
    if (avcodec_open2_(codec, encoder, nullptr) < 0) throw std::runtime_error("no encoder");
    AVStream* stream = avformat_new_stream_(format, nullptr);
    // Only a request: writing the header may change the stream's time base, which is why drain
    // rescales each packet.
    stream->time_base = codec->time_base;
    avcodec_parameters_from_context_(stream->codecpar, codec);
    if (avformat_write_header_(format, nullptr) < 0) throw std::runtime_error("no header");

    AVPacket* packet = av_packet_alloc_();
    auto drain = [&] {
        // Ends when the encoder wants more input or, after the flush, has nothing left.
        while (avcodec_receive_packet_(codec, packet) == 0) {
            av_packet_rescale_ts_(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame_(format, packet);
        }
    };
    for (int i = 0; i < frames; ++i) {
        AVFrame* frame = av_frame_alloc_();
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = width;
        frame->height = height;
        // Needs the format and size set above. It may pad the rows, so the loops below step by
        // linesize, not by width.
        av_frame_get_buffer_(frame, 0);
        // A flat colour of red r: Y, U, V from the BT.601 equations.
        const double r = 40 * i + 20;
        // Frame 0 has r = 20 and gives Y 21, U 125, V 136; frame 1 has r = 60 and gives 31, 119,
        // 154.
        const int y = static_cast<int>(16 + 0.257 * r);
        const int u = static_cast<int>(128 - 0.148 * r);
        const int v = static_cast<int>(128 + 0.439 * r);
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col)
                frame->data[0][row * frame->linesize[0] + col] = y;
        }
        for (int row = 0; row < height / 2; ++row) {
            for (int col = 0; col < width / 2; ++col) {
                frame->data[1][row * frame->linesize[1] + col] = u;
                frame->data[2][row * frame->linesize[2] + col] = v;
            }
        }
        frame->pts = i;
        avcodec_send_frame_(codec, frame);
        av_frame_free_(&frame);
        drain();
    }
    // A null frame puts the encoder into draining mode, so the packets it still holds come out
    // before the trailer.
    avcodec_send_frame_(codec, nullptr);
    drain();
    av_write_trailer_(format);
    avio_flush_(io);
    av_packet_free_(&packet);
    avcodec_free_context_(&codec);
    // Freed through io, not the local pointer, since FFmpeg may have replaced the buffer; freeing
    // the context does not free it.
    av_free_(io->buffer);
    avio_context_free_(&io);
    avformat_free_context_(format);
    return out;
}

}  // namespace Testing
