#pragma once

#include <memory>
#include <string>

#include "engine/core/Exception.h"

namespace Orvenna::Base {

class IOVExceptionHander;

// The base of every exception the framework raises for its own failures. Its message carries the
// application identifier, "[com.example.rovlet] text", and every one is stamped at construction
// by the run's global handler (see DefaultOVExceptionHandler).
class OVException : public Engine::Exception {
public:
    // The current handler's formatter applied to the plain message; the plain message when no
    // handler is installed, empty when the formatter gives nothing.
    std::string Message() const override;

    // The run's global handler, made on first use as a DefaultOVExceptionHandler; null outside a
    // run. Reads and writes are locked.
    static std::shared_ptr<IOVExceptionHander> Handler();
    // Installs a handler, disposing the one it replaces while IsHandlerAutoDisposed() holds.
    // Installing the handler already installed changes nothing.
    static void SetHandler(std::shared_ptr<IOVExceptionHander> handler);
    static bool IsHandlerAutoDisposed();
    static void SetIsHandlerAutoDisposed(bool disposed);

protected:
    explicit OVException(std::string message = {}, std::exception_ptr inner = nullptr);

private:
    void Configure();
};

// The framework core's general exception; packages derive their own from it or OVException.
class OVCoreException : public OVException {
public:
    OVCoreException() = default;
    explicit OVCoreException(std::string message, std::exception_ptr inner = nullptr)
        : OVException(std::move(message), inner) {}
};

}  // namespace Orvenna::Base
