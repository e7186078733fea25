/*
 * Keeps a separate lane of work for each phase and runs one lane per call to Run. New work goes
 * into side lists, so scheduling from inside a step or continuation does not disturb the list
 * being walked. Run first resumes the posted continuations, then takes in the added steps and
 * calls the steps in order.
 */
#include "engine/core/FrameScheduler.h"

#include "engine/core/Log.h"

namespace Engine {

std::string_view ToString(Phase phase) {
    switch (phase) {
        case Phase::Input: return "Input";
        case Phase::FixedUpdate: return "FixedUpdate";
        case Phase::EarlyUpdate: return "EarlyUpdate";
        case Phase::Update: return "Update";
        case Phase::LateUpdate: return "LateUpdate";
        case Phase::Layout: return "Layout";
        case Phase::PostLateUpdate: return "PostLateUpdate";
    }
    return "?";
}

void FrameScheduler::AddStep(Phase phase, Step step) {
    lanes_[static_cast<int>(phase)].addedSteps.push_back(std::move(step));
}

void FrameScheduler::Post(Phase phase, std::coroutine_handle<> continuation) {
    lanes_[static_cast<int>(phase)].posted.push_back(continuation);
}

void FrameScheduler::Run(Phase phase) {
    Lane& lane = lanes_[static_cast<int>(phase)];

    // Continuations posted before this phase began; those posted while it runs wait a frame.
    lane.running.swap(lane.posted);
    for (auto handle : lane.running) handle.resume();
    lane.running.clear();

    // Taken in after the continuations have run, so a step that one of them adds to this phase
    // still runs in this pass.
    for (auto& step : lane.addedSteps) lane.steps.push_back(std::move(step));
    lane.addedSteps.clear();
    std::size_t kept = 0;
    const std::size_t count = lane.steps.size();
    for (std::size_t i = 0; i < count; ++i) {
        bool keep = false;
        try {
            keep = lane.steps[i]();
        } catch (const std::exception& error) {
            Log::Exception(error);
        } catch (...) {
            Log::Error("A frame step failed with an unknown exception.");
        }
        // A step that threw left keep false and is dropped. Kept steps slide down in order: if the
        // second of three finishes, the third moves from index 2 to 1 and the erase cuts from 2.
        if (keep) {
            if (kept != i) lane.steps[kept] = std::move(lane.steps[i]);
            ++kept;
        }
    }
    lane.steps.erase(lane.steps.begin() + static_cast<std::ptrdiff_t>(kept), lane.steps.end());
}

void FrameScheduler::Clear() {
    for (auto& lane : lanes_) {
        lane.steps.clear();
        lane.addedSteps.clear();
        lane.posted.clear();
        lane.running.clear();
    }
}

// Continuations that Run has already taken over are not counted.
std::size_t FrameScheduler::PendingCount() const {
    std::size_t count = 0;
    for (const auto& lane : lanes_) {
        count += lane.steps.size() + lane.addedSteps.size() + lane.posted.size();
    }
    return count;
}

}  // namespace Engine
