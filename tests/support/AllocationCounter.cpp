/*
 * Replaces the global operator new and delete so that each allocation made through them is tallied
 * in two process-wide counters. The new forms all go through Allocate; the delete forms free the
 * block and count nothing, so the totals only grow and a caller measures by the difference between
 * two readings.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so both counters are ready even when another file's static initializer
// allocates first.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> bytes{0};

void* Allocate(std::size_t size, std::size_t alignment, bool nothrow) {
    // Counted before the attempt, so a failed allocation is included, and the bytes are those
    // asked for, before any rounding.
    allocations.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(size, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a failure below, while operator new must
    // give a non-null pointer for size 0.
    if (size == 0) size = 1;
    void* block = nullptr;
    // The plain forms pass alignment 0 and land here, as malloc already suits any type up to
    // max_align_t. Otherwise the size is rounded up: 100 bytes at alignment 64 become 163 / 64 *
    // 64 = 128.
    if (alignment <= alignof(std::max_align_t)) {
        block = std::malloc(size);
    } else {
        // aligned_alloc wants a size that is a multiple of the alignment.
        block = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    // The nothrow forms are noexcept, so an exception leaving them would end the program; they
    // return null instead.
    if (!block && !nothrow) throw std::bad_alloc();
    return block;
}

}  // namespace

namespace Testing {

std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

std::uint64_t AllocatedBytes() {
    return bytes.load(std::memory_order_relaxed);
}

}  // namespace Testing

// Every replaceable form. Blocks from both malloc and aligned_alloc go back through free.
void* operator new(std::size_t size) {
    return Allocate(size, 0, false);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0, false);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, 0, true);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, 0, true);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment), false);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment), false);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment), true);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment), true);
}

void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}
