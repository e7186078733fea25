/*
 * Records raw code addresses cheaply and turns them into readable text only on demand. Capture
 * walks the stack through libbacktrace and stores the addresses in the trace; ToString later
 * resolves each one to functions and lines, using the same process-wide state.
 */
#include "engine/core/StackTrace.h"

#include <backtrace.h>
#include <fmt/format.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace Engine {
namespace {

backtrace_state* State() {
    // Made once per process, as libbacktrace keeps what it has read of the debug sections.
    static backtrace_state* state = backtrace_create_state(nullptr, 1, nullptr, nullptr);
    return state;
}

std::string Demangled(const char* name) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so free must release it; a name it refuses is
    // shown as it stands.
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

}  // namespace

StackTrace StackTrace::Capture(int skip) {
    StackTrace trace;
    struct Sink {
        StackTrace* trace;
    } sink{&trace};
    // One more frame is skipped for Capture itself, so a skip of 0 starts at its caller.
    backtrace_simple(
        State(), skip + 1,
        [](void* data, std::uintptr_t pc) -> int {
            auto* self = static_cast<Sink*>(data)->trace;
            // A nonzero return ends the walk, so a deeper stack keeps its innermost 48 frames.
            if (self->count_ >= kMaxFrames) return 1;
            self->frames_[self->count_++] = pc;
            return 0;
        },
        [](void*, const char*, int) {}, &sink);
    return trace;
}

std::string StackTrace::ToString() const {
    static std::mutex mutex;  // libbacktrace's reader is not reentrant for one state
    std::lock_guard lock(mutex);
    std::string text;
    for (int i = 0; i < count_; ++i) {
        struct Line {
            std::string* text;
            bool found = false;
        } line{&text};
        backtrace_pcinfo(
            State(), frames_[i],
            [](void* data, std::uintptr_t, const char* file, int lineNo, const char* function) {
                auto* out = static_cast<Line*>(data);
                // libbacktrace calls this again for inlined functions, so one address may give
                // several lines; with no name at all, found stays false and the bare address is
                // printed below.
                if (!function) return 0;
                if (!out->text->empty()) out->text->push_back('\n');
                fmt::format_to(std::back_inserter(*out->text), "   at {} in {}:{}",
                               Demangled(function), file ? file : "?", lineNo);
                out->found = true;
                return 0;
            },
            [](void*, const char*, int) {}, &line);
        if (!line.found) {
            if (!text.empty()) text.push_back('\n');
            fmt::format_to(std::back_inserter(text), "   at 0x{:x}", frames_[i]);
        }
    }
    return text;
}

}  // namespace Engine
