#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Exception.h"

namespace Engine {

class Object;

namespace detail {
// Shared by an object and every handle to it; cleared when the object is destroyed.
struct Life {
    Object* target = nullptr;
};
[[noreturn]] void ThrowMissing(const std::type_info& type);
}  // namespace detail

// A checked reference to a scene object or component. It reads as empty once its target has been
// destroyed, and following it while empty throws MissingReferenceException, which the frame loop
// or the task logs. Handles never own their target.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target);  // NOLINT: a raw pointer to a live object converts freely
    Handle(T& target) : Handle(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : life_(other.life_), target_(other.target_) {}

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return life_ && life_->target ? target_ : nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }

    T* operator->() const { return &Follow(); }
    T& operator*() const { return Follow(); }
    T& Follow() const {
        if (T* target = Get()) return *target;
        detail::ThrowMissing(typeid(T));
    }

    // The same target as U, or an empty handle when it is not one.
    template <class U>
    Handle<U> As() const {
        Handle<U> result;
        if (auto* cast = dynamic_cast<U*>(Get())) {
            result.life_ = life_;
            result.target_ = cast;
        }
        return result;
    }

    void Reset() {
        life_.reset();
        target_ = nullptr;
    }

    // Two handles are equal when they name the same target, alive or not.
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return life_ == other.life_;
    }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }

private:
    template <class U>
    friend class Handle;
    std::shared_ptr<detail::Life> life_;
    T* target_ = nullptr;
};

}  // namespace Engine
