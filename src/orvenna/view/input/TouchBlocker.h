#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Graphic;
}

namespace Orvenna::View::Input {

// A full-screen, invisible touch catcher on its own overlay canvas, sorted under every dialog
// (dialogs sort from 10000 up) and over everything else. Block and Unblock are counted: touches
// pass again once every Block has had its Unblock. A new blocker blocks nothing.
class TouchBlocker : public Engine::Component {
public:
    static constexpr std::int32_t DefaultSortingOrder = 9999;

    Engine::Graphic* Blocker() const { return blocker_.Get(); }
    void SetBlocker(Engine::Graphic* blocker);
    int Count() const { return count_; }
    void SetCount(int count) { count_ = count; }
    bool IsBlocking() const;

    void Block();
    // Never below 0; at 0 touches pass.
    void Unblock();

    void Awake() override;

private:
    Engine::Handle<Engine::Graphic> blocker_;
    int count_ = 0;
};

}  // namespace Orvenna::View::Input
