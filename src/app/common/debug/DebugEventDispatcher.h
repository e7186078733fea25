#pragma once

#include "engine/reactive/Subject.h"

namespace App::Common::Debug {

// What the game's debug page asks of the scenes. SIZE counts the real ones; NONE is none.
enum class DebugEventType : int { SWITCH_UI = 0, SIZE = 1, NONE = 2 };

// The game's debug-event channel, one a run.
class DebugEventDispatcher {
public:
    static DebugEventDispatcher& Instance();

    // Delivers `type` to every subscriber before it returns.
    void ReceivedEvent(DebugEventType type) { onReceivedEvent_.OnNext(type); }
    Engine::Observable<DebugEventType> OnReceivedEventAsObservable() const {
        return onReceivedEvent_.AsObservable();
    }

private:
    Engine::Subject<DebugEventType> onReceivedEvent_;
};

}  // namespace App::Common::Debug
