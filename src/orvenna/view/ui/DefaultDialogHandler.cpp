/*
 * Stacks open dialogs by level and keeps one shared background just beneath the topmost.
 * SetupDialog gives a dialog its sorting order, parent and back key subscription, adds it to its
 * level's list and calls SetupBackground. DestroyDialog takes it out again, then either moves the
 * background under the next top dialog or fades it out and destroys it. Initialize must come
 * first, since the root canvas and both fade factories are set there.
 */
#include "orvenna/view/ui/DefaultDialogHandler.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/reactive/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/LayoutRectExtensions.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/input/AndroidBackKeyService.h"
#include "orvenna/view/ui/DialogBase.h"

namespace Orvenna::View::UI {

void DefaultDialogHandler::Initialize(const DefaultDialogMaster::DialogSettings& settings) {
    settings_ = settings;
    rootCanvas_ = FindRootCanvas();
    backgroundShown_ = std::make_shared<FadeTweenFactory>(settings_.BackgroundColor().a);
    backgroundHidden_ = std::make_shared<FadeTweenFactory>(0.0f);
}

// Looks at direct children only and stops at the first live one named Canvas, even if it lacks the
// component. When this gives null, dialogs keep their parent and no background is made.
Engine::Canvas* DefaultDialogHandler::FindRootCanvas() {
    for (const auto& child : Owner().Children()) {
        if (child->Name() == "Canvas" && !child->IsDestroyed())
            return child->GetComponent<Engine::Canvas>();
    }
    return nullptr;
}

Engine::SceneObject* DefaultDialogHandler::GetDialogParentForInstantiate() {
    return rootCanvas_ ? &rootCanvas_->Owner() : nullptr;
}

bool DefaultDialogHandler::IsAnimating() const {
    return (backgroundShownTween_.IsValid() && backgroundShownTween_.IsPlaying()) ||
           (backgroundHiddenTween_.IsValid() && backgroundHiddenTween_.IsPlaying());
}

void DefaultDialogHandler::SetupDialog(DialogBase& dialog) {
    auto& list = dialogs_[static_cast<std::size_t>(dialog.GetDialogLevel())];
    // Handles of dialogs already gone are dropped first, because list.back() is dereferenced just
    // below.
    std::erase_if(list, [](const Engine::Handle<DialogBase>& d) { return !d; });
    // Orders derived here rise in steps of two, which leaves a free slot for the background. With
    // a settings order of 100, the first dialog of level 0 has base 0 and order 101; the next has
    // base 101 - 100 + 1 = 2 and order 103, and the background goes to 102. The back key priority
    // is built on the same base.
    const int base = list.empty()
                         ? static_cast<int>(dialog.GetDialogLevel()) * MaxDialogCountInLevel
                         : list.back()->SortingOrder() - settings_.SortingOrder() + 1;
    // Zero counts as unset: a dialog that brings its own layer or order keeps it, and the next
    // dialog in the level is stacked from that order.
    if (dialog.SortingLayerID() == 0) dialog.SetSortingLayerID(settings_.SortingLayerID());
    if (dialog.SortingOrder() == 0) dialog.SetSortingOrder(base + settings_.SortingOrder() + 1);
    if (rootCanvas_ && dialog.Owner().Parent() != &rootCanvas_->Owner())
        dialog.Owner().GetTransform().SetParent(&rootCanvas_->GetTransform(), false);
    Engine::Handle<DialogBase> handle(dialog);
    auto* backKeys = Base::Service::ServiceLocator::Get<Input::AndroidBackKeyService>();
    backKeys->OnAndroidBackKeyDownAsObservable()
        .Subscribe(
            [handle](Engine::Unit unit) {
                if (handle) handle->OnAndroidBackKeyDown(unit);
            },
            base + settings_.BackKeyPriority())
        .AddTo(dialog);
    // A dialog may also go with its object (a scene unload, say): it leaves the list then too,
    // or the background would stay and swallow every touch.
    Engine::Handle<DefaultDialogHandler> self(this);
    Engine::OnDestroyAsObservable(dialog)
        .Subscribe([self, handle] {
            // Nothing to tidy when the handler goes in the same teardown.
            if (self && !self->IsDestroyed() && handle.Get()) self->DestroyDialog(*handle.Get());
        })
        .AddTo(dialog);
    list.push_back(handle);
    SetupBackground();
}

// Only updates the list and the background; the dialog's object is not destroyed here. A second
// call for the same dialog, such as from the destroy subscription after a direct call, finds no
// entry and returns.
void DefaultDialogHandler::DestroyDialog(DialogBase& dialog) {
    auto& list = dialogs_[static_cast<std::size_t>(dialog.GetDialogLevel())];
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& d) { return d.Get() == &dialog; });
    if (found == list.end()) return;
    list.erase(found);
    bool any = false;
    for (auto& level : dialogs_) {
        for (const auto& d : level) any = any || (d && d.Get() != &dialog);
    }
    if (any) {
        SetupBackground();
    } else {
        StartBackgroundHiddenAnimation([this] { DestroyBackground(); });
    }
}

// Goes by position in the lists, not by sorting order: with A and B in level 0 and C in level 1 it
// returns C, whatever orders they carry.
DialogBase* DefaultDialogHandler::GetTopDialog() {
    DialogBase* top = nullptr;
    for (const auto& level : dialogs_) {
        for (const auto& d : level) {
            if (d && !d->IsDestroyed()) top = d.Get();
        }
    }
    return top;
}

void DefaultDialogHandler::SetupBackground() {
    CreateBackgroundIfNeeded();
    if (background_) background_->raycastTarget = true;
    ReorderBackground();
}

// Makes nothing while a background exists, so a second dialog starts no second fade in.
bool DefaultDialogHandler::CreateBackgroundIfNeeded() {
    if (!autoBackground_ || background_) return false;
    Engine::SceneObject* parent = GetDialogParentForInstantiate();
    if (!parent) return false;
    Engine::SceneObject& object = Engine::SceneObject::CreateWith<Engine::LayoutRect>(
        std::string(DefaultBackgroundName), &parent->GetTransform());
    object.SetLayer(parent->Layer());
    auto& canvas = object.AddComponent<Engine::Canvas>();
    auto& image = object.AddComponent<Engine::RawImage>();
    image.SetColor(settings_.BackgroundColor());
    background_ = &image;
    auto& rect = dynamic_cast<Engine::LayoutRect&>(object.GetTransform());
    rect.SetSizeDelta({0, 0});
    Base::LayoutRectExtensions::SetAnchors(rect, Base::AnchorPreset::StretchAll);
    canvas.overrideSorting = true;
    object.AddComponent<Engine::GraphicRaycaster>();
    StartBackgroundShownAnimation();
    return true;
}

void DefaultDialogHandler::ReorderBackground() {
    if (!background_) return;
    DialogBase* top = GetTopDialog();
    if (!top) return;
    auto* canvas = background_->GetComponent<Engine::Canvas>();
    canvas->sortingLayer = top->SortingLayerID();
    canvas->SetSortingOrder(top->SortingOrder() - 1);
    Engine::Transform& own = background_->GetTransform();
    const int topIndex = top->GetTransform().SiblingIndex();
    // Taking the background out of its old place shifts later siblings down by one. From index 1
    // with the top dialog at 3, it goes to 2 and the dialog stays at 3; from index 5 it goes to 3
    // and pushes the dialog to 4.
    own.SetSiblingIndex(own.SiblingIndex() < topIndex ? topIndex - 1 : topIndex);
}

// The alpha is dropped to 0 here and fades to the settings colour's alpha, which Initialize gave
// to the factory.
void DefaultDialogHandler::StartBackgroundShownAnimation() {
    if (!background_ || !backgroundShown_) return;
    Engine::Color color = background_->color;
    color.a = 0;
    background_->SetColor(color);
    backgroundShownTween_ =
        backgroundShown_->CreateTween(*background_->GetComponent<Engine::Canvas>(), *background_,
                                      settings_.BackgroundFadeDuration(), background_->Owner());
    backgroundShownTween_.OnComplete([this] { backgroundShownTween_ = {}; });
    backgroundShownTween_.Play();
}

void DefaultDialogHandler::StartBackgroundHiddenAnimation(std::function<void()> onFinished) {
    // With nothing to fade, the callback still runs, before this method returns.
    if (!background_ || !backgroundHidden_) {
        onFinished();
        return;
    }
    // Fading out, it covers no dialog: touches go through to the screen below at once.
    background_->raycastTarget = false;
    // A fade in that still runs gives way, so that two fades never pull at one alpha.
    if (backgroundShownTween_.IsValid()) backgroundShownTween_.Kill();
    backgroundShownTween_ = {};
    backgroundHiddenTween_ =
        backgroundHidden_->CreateTween(*background_->GetComponent<Engine::Canvas>(), *background_,
                                       settings_.BackgroundFadeDuration(), background_->Owner());
    backgroundHiddenTween_.OnComplete([this, onFinished = std::move(onFinished)] {
        onFinished();
        backgroundHiddenTween_ = {};
    });
    backgroundHiddenTween_.Play();
}

void DefaultDialogHandler::DestroyBackground() {
    if (!background_) return;
    Engine::SceneObject::Destroy(background_->Owner());
    // Cleared so that CreateBackgroundIfNeeded builds a new one for the next dialog.
    background_.Reset();
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::DefaultDialogHandler);
