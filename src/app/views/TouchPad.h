#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class UiImage;
}

namespace App::Views {

// The virtual pad: the pad image jumps to where the finger went down and the stick follows the
// finger within INPUT_LIMIT_ABSOLUTE pixels. Every touch is handed on twice: as pad values
// (canvas position, stick offset) and as the raw points (the ...FS streams), raw first. The
// streams live as long as the pad; it listens to the touch surface only between
// SetupRacingState and SetupNotRaceState.
class TouchPad final : public Engine::Component {
public:
    static constexpr float INPUT_LIMIT_ABSOLUTE = 125;

    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    void SetupRacingState();
    void SetupNotRaceState();
    void SetActive(bool active);
    // Pad back to where it was made, stick to the centre.
    void Initialize();
    // Subscribes to the touch surface's four streams; throws as TouchManager::Instance does.
    void ObserveTouch();
    void DisposeTouchStream();

    void OnTouchBegan(glm::vec2 point);
    void OnTouchUpdate(glm::vec2 point);
    void OnTouchEnd(glm::vec2 point);
    void OnTap(glm::vec2 point);

    Engine::Observable<glm::vec2> OnPadTouchBeganAsObservable() const {
        return onPadTouchBegan_.AsObservable();
    }
    Engine::Observable<glm::vec2> OnPadTouchUpdateAsObservable() const {
        return onPadTouchUpdate_.AsObservable();
    }
    Engine::Observable<glm::vec2> OnPadTouchEndedAsObservable() const {
        return onPadTouchEnded_.AsObservable();
    }
    Engine::Observable<glm::vec2> OnPadTapAsObservable() const { return onPadTap_.AsObservable(); }
    Engine::Observable<glm::vec2> OnPadTouchBeganFSAsObservable() const {
        return onPadTouchBeganFS_.AsObservable();
    }
    Engine::Observable<glm::vec2> OnPadTouchUpdateFSAsObservable() const {
        return onPadTouchUPdateFS_.AsObservable();
    }
    Engine::Observable<glm::vec2> OnPadTouchEndedFSAsObservable() const {
        return onPadTouchEndedFS_.AsObservable();
    }

    // Subscriptions to the touch surface held now: 4 while listening, else 0.
    std::size_t TouchStreamCount() const { return touchStreams_.size(); }
    Engine::UiImage* Pad() const { return pad_.Get(); }
    Engine::UiImage* Stick() const { return stick_.Get(); }
    void SetImages(Engine::UiImage* pad, Engine::UiImage* stick);

private:
    glm::vec2 StickOffset(glm::vec2 point) const;
    void SetPadPosition(glm::vec2 position);
    void SetStickPosition(glm::vec2 position);

    Engine::Handle<Engine::UiImage> pad_;
    Engine::Handle<Engine::UiImage> stick_;
    Engine::Subject<glm::vec2> onPadTouchBegan_;
    Engine::Subject<glm::vec2> onPadTouchUpdate_;
    Engine::Subject<glm::vec2> onPadTouchEnded_;
    Engine::Subject<glm::vec2> onPadTap_;
    Engine::Subject<glm::vec2> onPadTouchBeganFS_;
    Engine::Subject<glm::vec2> onPadTouchUPdateFS_;
    Engine::Subject<glm::vec2> onPadTouchEndedFS_;
    glm::vec2 defaultPos_{0};
    glm::vec2 touchStartPos_{0};
    std::vector<Engine::Subscription> touchStreams_;
};

}  // namespace App::Views
