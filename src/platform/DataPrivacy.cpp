/*
 * Answers a request for the privacy page's address without asking any server: the call notes the
 * online state and the frame number, and a scheduled step gives the answer on a later frame.
 */
#include "platform/DataPrivacy.h"

#include "engine/core/Guarded.h"
#include "engine/net/Reachability.h"
#include "engine/scene/Runtime.h"
#include "platform/ServiceLog.h"

namespace Platform {

DataPrivacy::DataPrivacy(ServiceLog& log) : log_(log) {}

void DataPrivacy::FetchPrivacyUrl(std::function<void(std::string url)> onSuccess,
                                  std::function<void(std::string error)> onFailure,
                                  Engine::CancellationToken token) {
    log_.Write("dataPrivacy", "FetchPrivacyUrl");
    auto& runtime = Engine::Runtime::Current();
    // Read now: the answer reflects the device as it was when asked.
    const bool online = Engine::Reachability::Current().IsOnline();
    const auto askedOnFrame = runtime.GetTime().frameCount;
    // The step stays scheduled while it returns true and ends with false. It holds its own
    // callbacks and token and uses nothing of this object, which may be gone before the answer.
    runtime.Scheduler().AddStep(Engine::Phase::Update,
                                [=, &runtime, success = std::move(onSuccess),
                                 failure = std::move(onFailure), token = std::move(token)] {
                                    if (runtime.GetTime().frameCount == askedOnFrame)
                                        return true;  // not this frame
                                    // Checked right before answering, so a cancellation at any
                                    // point of the wait silences both callbacks.
                                    if (token.IsCancellationRequested()) return false;
                                    Engine::RunGuarded([&] {
                                        if (online) {
                                            if (success) success(std::string(kPrivacyUrl));
                                        } else if (failure) {
                                            failure("The device is offline.");
                                        }
                                    });
                                    return false;
                                });
}

}  // namespace Platform
