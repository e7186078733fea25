#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Exception.h"

namespace Testing {

// The message of the LoadException that `call` throws; fails the test when it throws none.
template <class F>
std::string LoadError(F&& call) {
    try {
        call();
    } catch (const Engine::LoadException& error) {
        return error.Message();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "expected a LoadException, got: " << error.what();
        return {};
    }
    ADD_FAILURE() << "expected a LoadException, nothing was thrown";
    return {};
}

}  // namespace Testing
