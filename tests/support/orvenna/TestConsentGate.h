#pragma once

#include <string>
#include <vector>

#include "engine/async/TaskCompletionSource.h"
#include "orvenna/analytics/ConsentGate.h"
#include "orvenna/base/ServiceLocator.h"

namespace Testing {

// A consent gate the test answers: every wait ends when Answer is called, on that call.
class TestConsentGate final : public Orvenna::Analytics::ConsentGate {
public:
    ConsentGate* AsService() override { return this; }
    Engine::Task<bool> HasConsentedAsync() override {
        ++waits;
        return answer_.GetTask();
    }
    void Answer(bool consented) { answer_.TrySetResult(consented); }
    // Registers this gate in the run's service locator.
    void Install() { Orvenna::Base::Service::ServiceLocator::Add<ConsentGate>(this); }

    int waits = 0;

private:
    Engine::TaskCompletionSource<bool> answer_;
};

// The service-log lines of one SDK, in order, as "call [args]" texts: `Calls(lines, "tenjin")`
// gives {"OptIn []", "Connect []"}.
std::vector<std::string> Calls(const std::vector<std::string>& lines, const std::string& sdk);

}  // namespace Testing
