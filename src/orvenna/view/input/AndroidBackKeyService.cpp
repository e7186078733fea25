/*
 * Polls the back key through an update stream and passes each press to the shared subject, which
 * picks the receiver.
 */
#include "orvenna/view/input/AndroidBackKeyService.h"

#include "engine/input/Input.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/ObservableOperators.h"

namespace Orvenna::View::Input {

AndroidBackKeyService::AndroidBackKeyService()
    : onAndroidBackKeyDown_(AndroidBackKeySubject::Create()) {
    // The stream's callback holds only a weak link, so it doesn't keep the subject alive; presses
    // after the subject's end are ignored.
    std::weak_ptr<AndroidBackKeySubject> subject = onAndroidBackKeyDown_;
    disposable_ = Engine::EveryUpdate(Engine::Phase::Update)
                      .Where([](std::int64_t) { return Engine::Input::Current().BackPressed(); })
                      .Subscribe([subject](std::int64_t) {
                          if (auto live = subject.lock()) live->OnNext(Engine::Unit{});
                      });
}

AndroidBackKeyService::~AndroidBackKeyService() = default;

}  // namespace Orvenna::View::Input
