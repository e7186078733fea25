#pragma once

#include <functional>

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"

namespace Engine {
class Component;
}

namespace Orvenna::Analytics {

// The wait for consent that every analytics, attribution and crash adapter shares. Subscribe
// ties the adapter to the hub's consent answer for the owner's lifetime: on each answer it sets
// IsOptIn and IsPrepared, then runs the adapter's reaction (inside the hub's publication, so the
// SDK hears the decision before any waiting send). WhenPrepared runs a send at once when
// prepared, otherwise at the first frame update after the answer; each send has its own wait,
// and one that throws ends alone, reported as an unobserved task failure.
class ProviderConsent {
public:
    void Subscribe(Engine::Component& owner, std::function<void(bool consented)> onAnswer);
    void WhenPrepared(Engine::Component& owner, std::function<void()> send);

    bool IsPrepared() const { return isPrepared_; }
    bool IsOptIn() const { return isOptIn_; }

private:
    static Engine::Task<> Run(const ProviderConsent* self, Engine::CancellationToken token,
                              std::function<void()> send);

    bool isPrepared_ = false;
    bool isOptIn_ = false;
};

}  // namespace Orvenna::Analytics
