#pragma once

#include <functional>

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "orvenna/view/ui/Dialog.h"

namespace Engine {
class Button;
}

namespace Orvenna::View::UI {

// A dialog that reports one yes-or-no decision. Its buttons act only while the dialog is fully
// shown and still undecided; the close button closes it without a decision.
class DecisionDialog : public Dialog {
public:
    // The decision, once, then completion; nothing when the dialog closes undecided.
    Engine::Observable<bool> OnDecidedAsObservable() const { return onDecided_.AsObservable(); }
    bool IsDecided() const { return decided_; }

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    DecisionDialog() = default;

    void Start() override;
    // The controls of the body take a click only now.
    bool AcceptsInput() const { return IsShowing() && !decided_; }
    // Subscribes `onClick` to a button of the body, called while AcceptsInput().
    void OnClickWhileUndecided(Engine::Button* button, std::function<void()> onClick);

    virtual void OnCloseButtonClicked(Engine::Unit unit);
    virtual void OnDecided(bool ok);

    Engine::Handle<Engine::Button> closeButton;

private:
    Engine::Subject<bool> onDecided_;
    bool decided_ = false;
};

}  // namespace Orvenna::View::UI
