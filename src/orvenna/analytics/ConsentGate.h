#pragma once

#include "engine/async/Task.h"
#include "orvenna/base/Service.h"

namespace Orvenna::Analytics {

// The one consent gate that analytics, attribution, crash reporting and ads wait on before they
// start their SDKs: true when the user consented or no consent is needed, false after a refusal.
// The privacy package's consent service registers itself under this key; each call makes its
// own wait.
class ConsentGate : public Base::Service::IService<ConsentGate> {
public:
    virtual Engine::Task<bool> HasConsentedAsync() = 0;
};

}  // namespace Orvenna::Analytics
