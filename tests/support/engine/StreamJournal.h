/*
 * Turns a stream's three kinds of event into one ordered list of strings, so a test can compare a
 * whole run of them with a single vector.
 */
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/Exception.h"
#include "engine/reactive/Observable.h"

namespace Testing {

// Writes down everything a stream delivers: values as text, "error:message" and "done".
class Journal {
public:
    // The callbacks capture this journal's address, so it must stay in place and outlive the
    // subscription.
    template <class T>
    Engine::Subscription Watch(const Engine::Observable<T>& stream) {
        return stream.Subscribe([this](const T& value) { events.push_back(Text(value)); },
                                [this](std::exception_ptr error) { NoteError(error); },
                                [this] { events.push_back("done"); });
    }
    void NoteError(const std::exception_ptr& error) {
        try {
            // Rethrowing is the way to reach the exception inside the pointer; one not derived
            // from std::exception passes through uncaught.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            events.push_back("error:" + Engine::MessageOf(e));
        }
    }
    template <class T>
    static std::string Text(const T& value) {
        if constexpr (std::is_same_v<T, Engine::Unit>) {
            return "unit";
        } else {
            return fmt::format("{}", value);
        }
    }

    std::vector<std::string> events;
};

}  // namespace Testing
