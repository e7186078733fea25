/*
 * Sends each message through Write, which prints it to standard error if echo is on and then hands
 * it to the listeners. The shorthand methods only choose a type, and exceptions are first turned
 * into text by DescribeException. One mutex guards the listeners, the id counter and the echo
 * flag.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/core/Exception.h"

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    bool echo = true;
};

// Built on first use, so logging from another file's static initializers works too.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view ToString(LogType type) {
    switch (type) {
        case LogType::Error: return "error";
        case LogType::Assert: return "assert";
        case LogType::Warning: return "warning";
        case LogType::Log: return "log";
        case LogType::Exception: return "exception";
    }
    return "log";
}

// The lock is held while listeners run and is not recursive, so a listener must not call back into
// Log.
void Log::Write(LogType type, std::string_view text) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.echo) {
        if (type == LogType::Log) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        } else {
            // The %s needs a terminated string, which ToString's literals are; the text is printed
            // by length and may lack a terminator.
            std::fprintf(stderr, "[%s] %.*s\n", ToString(type).data(),
                         static_cast<int>(text.size()), text.data());
        }
    }
    for (auto& [id, listener] : state.listeners) listener(type, text);
}

void Log::Info(std::string_view text) {
    Write(LogType::Log, text);
}
void Log::Warning(std::string_view text) {
    Write(LogType::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogType::Error, text);
}
void Log::Exception(const std::exception& error) {
    Write(LogType::Exception, DescribeException(error));
}
void Log::Exception(const std::exception_ptr& error) {
    Write(LogType::Exception, DescribeException(error));
}

// Ids start at 1 and count up, so a removed id is not handed out again.
int Log::AddListener(Listener listener) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.listeners.emplace_back(state.nextId, std::move(listener));
    return state.nextId++;
}

void Log::RemoveListener(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEchoToStandardError(bool echo) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

}  // namespace Engine
