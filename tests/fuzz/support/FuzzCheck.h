#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/core/Exception.h"
#include "engine/core/TypeName.h"

// What a fuzz target checks of a reader: it stops the program (which libFuzzer records as a
// finding, and the replay test as a failure) when the reader broke its contract.
namespace Fuzz {

template <class... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) {
    std::fputs(fmt::format(format, std::forward<Args>(args)...).c_str(), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// Stops with the condition and the formatted explanation when the condition is false.
#define FUZZ_CHECK(condition, ...)                                                      \
    do {                                                                                \
        if (!(condition))                                                               \
            ::Fuzz::Fail("Check failed: {}\n{}", #condition, fmt::format(__VA_ARGS__)); \
    } while (false)

// Runs `read`; an exception of type Allowed is a documented failure and gives false, any other
// exception stops the program with its message. True when `read` returned.
template <class Allowed, class F>
bool Documented(std::string_view what, F&& read) {
    try {
        read();
        return true;
    } catch (const Allowed&) {
        return false;
    } catch (const std::exception& error) {
        Fail("{} threw an undocumented {}: {}", what, Engine::TypeName(typeid(error)),
             error.what());
    }
}

// The input as text, for readers of text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Fuzz
