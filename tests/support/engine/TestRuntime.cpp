/*
 * Ties a runtime to a simulated clock and captures log lines through a listener for as long as the
 * fixture lives.
 */
#include "support/engine/TestRuntime.h"

namespace Testing {

TestRuntime::TestRuntime(std::uint32_t seed) {
    Engine::Log::SetEchoToStandardError(false);
    listener_ = Engine::Log::AddListener([this](Engine::LogType type, std::string_view text) {
        lines_.emplace_back(text);
        if (type != Engine::LogType::Log && type != Engine::LogType::Warning)
            errors_.emplace_back(text);
    });
    runtime_ = std::make_unique<Engine::Runtime>(clock_, seed);
}

TestRuntime::~TestRuntime() {
    // The runtime goes first, while the listener still records what its teardown logs.
    runtime_.reset();
    Engine::Log::RemoveListener(listener_);
    Engine::Log::SetEchoToStandardError(true);
}

void TestRuntime::Frame(double seconds) {
    clock_.Advance(seconds);
    runtime_->Frame();
}

void TestRuntime::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) Frame(seconds);
}

void TestRuntime::RunFor(double seconds, double step) {
    // The small margin absorbs rounding: sixty steps of 1/60 may sum to just under 1.0, which
    // would otherwise cost a 61st frame.
    const double end = clock_.Now() + seconds - 1e-9;
    while (clock_.Now() < end) Frame(step);
}

}  // namespace Testing
