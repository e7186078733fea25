/*
 * Recycles coroutine frame memory through per-thread stacks of free blocks, one stack for each
 * size class. Allocating pops a block or falls back to the heap, and freeing pushes it back until
 * the stack is full. Both sides work out the class from the size, so a frame must be freed with
 * the size it was allocated with.
 */
#include "engine/async/FramePool.h"

#include <array>
#include <new>

namespace Engine::detail {
namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = kLargestPooledFrame / kStep;

struct Block {
    Block* next;
};

struct FreeLists {
    std::array<Block*, kClasses> heads{};
    std::array<int, kClasses> counts{};

    ~FreeLists() {
        for (std::size_t i = 0; i < kClasses; ++i) {
            while (Block* block = heads[i]) {
                heads[i] = block->next;
                ::operator delete(static_cast<void*>(block));
            }
            // Frames destroyed later, by objects that outlive the thread's lists, are freed.
            counts[i] = kKeepFrames;
        }
    }
};

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

// The class of a frame of `size` bytes: blocks of (class + 1) * kStep bytes.
std::size_t ClassOf(std::size_t size) {
    // Sizes 1 to 64 give class 0, 65 gives 1 and 2048 gives 31, the last; zero is split off
    // because size - 1 would wrap around.
    return size == 0 ? 0 : (size - 1) / kStep;
}

}  // namespace

void* AllocateFrame(std::size_t size) {
    if (size > kLargestPooledFrame) return ::operator new(size);
    const std::size_t kind = ClassOf(size);
    FreeLists& lists = Lists();
    if (Block* block = lists.heads[kind]) {
        lists.heads[kind] = block->next;
        --lists.counts[kind];
        return block;
    }
    // Rounded up to the whole class, 128 bytes for a frame of 65, so that a later frame of this
    // class fits the block too.
    return ::operator new((kind + 1) * kStep);
}

void FreeFrame(void* frame, std::size_t size) noexcept {
    if (size > kLargestPooledFrame) {
        ::operator delete(frame);
        return;
    }
    const std::size_t kind = ClassOf(size);
    FreeLists& lists = Lists();
    if (lists.counts[kind] >= kKeepFrames) {
        ::operator delete(frame);
        return;
    }
    lists.heads[kind] = ::new (frame) Block{lists.heads[kind]};
    ++lists.counts[kind];
}

}  // namespace Engine::detail
