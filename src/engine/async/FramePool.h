#pragma once

#include <cstddef>

namespace Engine::detail {

// The memory of coroutine frames. A frame's block goes back to a list of free blocks of its size
// class (64 bytes a step) when the frame is destroyed, and the next frame of that class takes it,
// so that tasks started again and again (waits, animations, deferred work) allocate nothing once
// the lists hold as many blocks as are alive at once. Each thread keeps its own lists, of at most
// kKeepFrames blocks a class, and frees them when it ends; frames of over kLargestPooledFrame
// bytes come from the heap each time.
inline constexpr std::size_t kLargestPooledFrame = 2048;
inline constexpr int kKeepFrames = 64;

void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

}  // namespace Engine::detail
