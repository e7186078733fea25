/*
 * Fills a table of FFmpeg function pointers from the system's shared libraries and hands the same
 * table to every caller. The first Get opens four libraries and looks up each symbol by name; the
 * outcome, be it the table or the exception, is kept for the rest of the process. Callers
 * therefore get either a complete table or a throw, never a partly filled one.
 */
#include "engine/video/FfmpegLibrary.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <mutex>

#include "engine/core/Exception.h"

namespace Engine::detail {

namespace {

void* Open(const char* name) {
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        throw NotSupportedException(
            fmt::format("Video needs the FFmpeg library {}: {}", name, dlerror()));
    }
    return handle;
}

template <class F>
void Bind(void* library, const char* name, F& slot) {
    void* symbol = dlsym(library, name);
    if (!symbol) throw NotSupportedException(fmt::format("FFmpeg lacks {}.", name));
    slot = reinterpret_cast<F>(symbol);
}

FfmpegLibrary Load() {
    // Never closed: the libraries stay for the process, as linked ones would.
    void* util = Open("libavutil.so.57");
    // These major numbers have to agree with the FFmpeg headers the build includes, since the
    // pointer types and struct layouts come from those.
    void* codec = Open("libavcodec.so.59");
    void* format = Open("libavformat.so.59");
    void* scale = Open("libswscale.so.6");
    FfmpegLibrary f{};
// One name serves as both the symbol looked up and the field filled, so a new function goes here
// and into the struct under FFmpeg's own spelling.
#define ENGINE_BIND(lib, name) Bind(lib, #name, f.name)
    ENGINE_BIND(format, avformat_alloc_context);
    ENGINE_BIND(format, avformat_open_input);
    ENGINE_BIND(format, avformat_find_stream_info);
    ENGINE_BIND(format, avformat_close_input);
    ENGINE_BIND(format, av_find_best_stream);
    ENGINE_BIND(format, av_read_frame);
    ENGINE_BIND(format, av_seek_frame);
    ENGINE_BIND(format, avio_alloc_context);
    ENGINE_BIND(format, avio_context_free);
    ENGINE_BIND(codec, avcodec_alloc_context3);
    ENGINE_BIND(codec, avcodec_free_context);
    ENGINE_BIND(codec, avcodec_parameters_to_context);
    ENGINE_BIND(codec, avcodec_open2);
    ENGINE_BIND(codec, avcodec_send_packet);
    ENGINE_BIND(codec, avcodec_receive_frame);
    ENGINE_BIND(codec, avcodec_flush_buffers);
    ENGINE_BIND(codec, av_packet_alloc);
    ENGINE_BIND(codec, av_packet_free);
    ENGINE_BIND(codec, av_packet_unref);
    ENGINE_BIND(util, av_frame_alloc);
    ENGINE_BIND(util, av_frame_free);
    ENGINE_BIND(util, av_malloc);
    ENGINE_BIND(util, av_free);
    ENGINE_BIND(util, av_strdup);
    ENGINE_BIND(util, av_strerror);
    ENGINE_BIND(scale, sws_getContext);
    ENGINE_BIND(scale, sws_scale);
    ENGINE_BIND(scale, sws_freeContext);
#undef ENGINE_BIND
    return f;
}
}  // namespace

const FfmpegLibrary& FfmpegLibrary::Get() {
    static std::once_flag once;
    static FfmpegLibrary library;
    static std::exception_ptr failure;
    std::call_once(once, [] {
        try {
            library = Load();
        } catch (...) {
            // Kept rather than let through: call_once counts a call that throws as not done, and
            // each later Get would search for the libraries again.
            failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
    return library;
}

std::string FfmpegLibrary::ErrorText(int code) const {
    char text[128] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace Engine::detail
