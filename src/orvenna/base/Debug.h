#pragma once

namespace Orvenna {

// The one switch of every debug-only feature: the debug menu and its pages, the error dialog of
// the exception handler, the skipped update check and the like. It is the engine's debug-build
// flag (Runtime::IsDevelopmentBuild), set by whoever starts the run; false when nobody set it.
class Debug {
public:
    static bool isDebugBuild();
    // Throws Engine::InvalidOperationException once the flag has been read in this run.
    static void SetDebugBuild(bool debugBuild);
};

}  // namespace Orvenna
