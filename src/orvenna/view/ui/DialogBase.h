#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "orvenna/view/ui/DialogTypes.h"

namespace Engine {
class Button;
class Canvas;
}  // namespace Engine

namespace Orvenna::View::UI {

// The root component of every dialog: its own canvas (sorted above the scene's by the dialog
// handler), the screen-wide touch-proof element whose clicks count as touches outside the body,
// and the reactions to those and to the back key. Both close the dialog only while it is fully
// shown and their switch is on.
class DialogBase : public Engine::Component, public IDialog, public IAsyncDialog {
public:
    DialogLevel GetDialogLevel() const final { return dialogLevel_; }
    void SetDialogLevel(DialogLevel level) final { dialogLevel_ = level; }
    int SortingLayerID() const final;
    void SetSortingLayerID(int layer) final;
    int SortingOrder() const final;
    void SetSortingOrder(int order) final;

    bool IsOutsideTouchCloseEnabled() const { return isOutsideTouchCloseEnabled_; }
    void SetIsOutsideTouchCloseEnabled(bool value) { isOutsideTouchCloseEnabled_ = value; }
    bool IsAndroidBackKeyEnabled() const { return isAndroidBackKeyEnabled_; }
    void SetIsAndroidBackKeyEnabled(bool value) { isAndroidBackKeyEnabled_ = value; }
    // True from the end of the show slide until closing starts.
    bool IsShowing() const { return isShowing_; }
    bool IsDestroyed() const { return isDestroyed_; }

    Engine::Canvas* GetCanvas() const { return canvas.Get(); }
    Engine::Button* TouchProof() const { return touchProof.Get(); }

    virtual void OnOutSideTouched();
    void OnAndroidBackKeyDown(Engine::Unit unit) override;

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    // Creation hook: the dialog's canvas sorts by its own order.
    void Awake() override;
    // Start hook: clicks on the touch-proof element call OnOutSideTouched.
    void Start() override;
    void OnDestroy() override;

    void SetIsShowing(bool value) { isShowing_ = value; }
    void SetIsDestroyed(bool value) { isDestroyed_ = value; }

    Engine::Handle<Engine::Canvas> canvas;
    Engine::Handle<Engine::Button> touchProof;

private:
    DialogLevel dialogLevel_ = DialogLevel::Normal;
    bool isOutsideTouchCloseEnabled_ = true;
    bool isAndroidBackKeyEnabled_ = true;
    bool isShowing_ = false;
    bool isDestroyed_ = false;
};

}  // namespace Orvenna::View::UI
