#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Engine {

// The return addresses of the calling thread, taken cheaply; turned into text (function, file and
// line, one frame a line, innermost first) only when somebody reads it. Reading needs the line
// tables that every build carries.
class StackTrace {
public:
    // Captures the caller's stack, leaving out `skip` frames above the caller.
    static StackTrace Capture(int skip = 0);

    bool IsEmpty() const { return count_ == 0; }
    // "   at Function() in file:line", one line a frame, joined by "\n".
    std::string ToString() const;

private:
    static constexpr int kMaxFrames = 48;
    std::array<std::uintptr_t, kMaxFrames> frames_{};
    int count_ = 0;
};

}  // namespace Engine
