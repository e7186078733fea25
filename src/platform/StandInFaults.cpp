/*
 * Holds the run's fault switches and puts actions off by a number of frames.
 */
#include "platform/StandInFaults.h"

#include "engine/async/Tasks.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

namespace Platform {

namespace {
// Both parameters are taken by value, so the coroutine frame keeps the action alive across the
// wait.
Engine::Task<> RunLater(std::function<void()> action, int frames) {
    co_await Engine::Tasks::DelayFrame(frames, Engine::Phase::Update);
    action();
}
}  // namespace

StandInFaults& RunStandInFaults() {
    return Engine::Runtime::Current().Static<StandInFaults>();
}

void Later(std::function<void()> action, int frames) {
    RunLater(std::move(action), frames).Forget();
}

}  // namespace Platform
