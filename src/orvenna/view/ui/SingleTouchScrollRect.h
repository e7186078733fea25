#pragma once

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/ui/ScrollRect.h"

namespace Orvenna::View::UI {

// A scroll view that follows only one pointer: the first that may start a drag is tracked until
// it ends a drag, and every other pointer's drag is ignored meanwhile (a press that never becomes
// a drag keeps its pointer tracked). Reports every change of its scroll position.
class SingleTouchScrollRect : public Engine::ScrollRect {
public:
    static constexpr int InvalidPointerId = -1;

    Engine::Observable<SingleTouchScrollRect*> OnScrolledAsObservable() const {
        return onScrolledSubject_.AsObservable();
    }
    int TrackingPointerId() const { return trackingPointerId_; }

    void Awake() override;
    void OnInitializePotentialDrag(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    int trackingPointerId_ = InvalidPointerId;
    int listener_ = 0;
    Engine::Subject<SingleTouchScrollRect*> onScrolledSubject_;
};

}  // namespace Orvenna::View::UI
