#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Engine::detail {

// The memory behind shared objects made again and again (tween nodes, task states). An object
// still lives exactly as long as its handles; only its block (object and count together) goes
// back to a list of free blocks of its type when the last handle lets go, so that a steady
// stream of them allocates nothing once the lists hold as many blocks as are alive at once. Each
// thread keeps its own lists; they hold at most kKeep blocks a type, and free them when the thread
// ends.
template <class T>
class NodeAllocator {
public:
    using value_type = T;
    static constexpr int kKeep = 256;

    NodeAllocator() = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        FreeList& free = Free();
        if (n == 1 && free.head) {
            Block* block = free.head;
            free.head = block->next;
            --free.count;
            return reinterpret_cast<T*>(block);
        }
        return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(Alignment())));
    }

    void deallocate(T* pointer, std::size_t n) noexcept {
        FreeList& free = Free();
        if (n == 1 && free.count < kKeep) {
            free.head = ::new (static_cast<void*>(pointer)) Block{free.head};
            ++free.count;
            return;
        }
        ::operator delete(pointer, std::align_val_t(Alignment()));
    }

    template <class U>
    bool operator==(const NodeAllocator<U>&) const noexcept {
        return true;
    }

private:
    struct Block {
        Block* next;
    };
    static_assert(sizeof(T) >= sizeof(Block), "A pooled block holds at least a link.");

    static constexpr std::size_t Alignment() {
        return alignof(T) > alignof(Block) ? alignof(T) : alignof(Block);
    }

    struct FreeList {
        Block* head = nullptr;
        int count = 0;
        ~FreeList() {
            while (head) {
                Block* next = head->next;
                ::operator delete(static_cast<void*>(head), std::align_val_t(Alignment()));
                head = next;
            }
            // Blocks let go of later, by objects that outlive the thread's lists, are freed.
            count = kKeep;
        }
    };

    static FreeList& Free() {
        thread_local FreeList list;
        return list;
    }
};

// A new object of type T sharing its block with its count, from T's list of free blocks.
template <class T, class... Args>
std::shared_ptr<T> MakeNode(Args&&... args) {
    return std::allocate_shared<T>(NodeAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace Engine::detail
