#pragma once

#include <exception>

#include "engine/core/Log.h"

namespace Engine {

// Runs a callback of user code; an exception is logged and goes no further. Returns false when
// the callback threw.
template <class F>
bool RunGuarded(F&& callback) {
    try {
        callback();
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Error("A callback failed with an exception that is not a std::exception.");
    }
    return false;
}

}  // namespace Engine
