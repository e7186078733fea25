#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Engine {

enum class LogType { Error, Assert, Warning, Log, Exception };
std::string_view ToString(LogType type);

// The engine's log. Lines go to standard error and to every listener. Safe from any thread: SDK
// stand-ins report from their own.
class Log {
public:
    using Listener = std::function<void(LogType, std::string_view text)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Writes the exception with its type, message, inner exception and trace.
    static void Exception(const std::exception& error);
    static void Exception(const std::exception_ptr& error);
    static void Write(LogType type, std::string_view text);

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Warning(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }

    // Listeners are called in the order they were added, under the log's lock.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // Standard error is on by default; tests and the driver's quiet mode may turn it off.
    static void SetEchoToStandardError(bool echo);
};

}  // namespace Engine
