#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "orvenna/view/ui/DefaultDialogMaster.h"
#include "orvenna/view/ui/DialogTweenFactories.h"
#include "orvenna/view/ui/DialogTypes.h"

namespace Engine {
class Canvas;
class Graphic;
class RawImage;
class SceneObject;
}  // namespace Engine

namespace Orvenna::View::UI {

class DialogBase;

// The open dialogs of one scene, on its root object "UI". Each level has a band of
// MaxDialogCountInLevel sorting orders and back-key priorities above the settings' sorting order;
// each new dialog of a level lies 2 above the last one of that level, so the dimming background
// fits between. The background lies directly under the topmost dialog: it fades in with the
// first dialog and fades out, then goes, with the last.
class DefaultDialogHandler : public Engine::Component {
public:
    static constexpr int MaxDialogCountInLevel = 100;
    static constexpr std::string_view DefaultBackgroundName = "DialogBackground";

    using GraphicFactory = std::shared_ptr<ITweenAnimationFactory<Engine::Graphic>>;

    // Once, right after the component is added: finds the child "Canvas" and makes the fades.
    virtual void Initialize(const DefaultDialogMaster::DialogSettings& settings);
    // The object dialogs are instantiated under: the root canvas's.
    virtual Engine::SceneObject* GetDialogParentForInstantiate();
    // Gives a new dialog its sorting layer and order (where its own are 0), its back-key
    // subscription, and its place in the level's list; moves the background under the top.
    virtual void SetupDialog(DialogBase& dialog);
    // Takes a dialog out; the background moves under the new top, or fades out with the last.
    virtual void DestroyDialog(DialogBase& dialog);

    // A background fade runs.
    bool IsAnimating() const;
    bool AutoBackground() const { return autoBackground_; }
    void SetAutoBackground(bool value) { autoBackground_ = value; }
    Engine::RawImage* Background() const { return background_.Get(); }
    const GraphicFactory& BackgroundShownTweenFactory() const { return backgroundShown_; }
    void SetBackgroundShownTweenFactory(GraphicFactory factory) {
        backgroundShown_ = std::move(factory);
    }
    const GraphicFactory& BackgroundHiddenTweenFactory() const { return backgroundHidden_; }
    void SetBackgroundHiddenTweenFactory(GraphicFactory factory) {
        backgroundHidden_ = std::move(factory);
    }
    const DefaultDialogMaster::DialogSettings& Settings() const { return settings_; }
    Engine::Canvas* RootCanvas() const { return rootCanvas_.Get(); }
    // The dialogs of a level, in the order they were set up (destroyed ones read as empty).
    const std::vector<Engine::Handle<DialogBase>>& Dialogs(DialogLevel level) const {
        return dialogs_[static_cast<std::size_t>(level)];
    }

protected:
    virtual Engine::Canvas* FindRootCanvas();
    virtual bool CreateBackgroundIfNeeded();
    virtual void DestroyBackground();
    virtual void SetupBackground();
    virtual void ReorderBackground();
    // The last set-up dialog of the highest level that has one; null when there is none.
    virtual DialogBase* GetTopDialog();

private:
    void StartBackgroundShownAnimation();
    void StartBackgroundHiddenAnimation(std::function<void()> onFinished);

    DefaultDialogMaster::DialogSettings settings_;
    Engine::Handle<Engine::Canvas> rootCanvas_;
    std::array<std::vector<Engine::Handle<DialogBase>>, 3> dialogs_;
    Engine::Tween backgroundShownTween_;
    Engine::Tween backgroundHiddenTween_;
    bool autoBackground_ = true;
    Engine::Handle<Engine::RawImage> background_;
    GraphicFactory backgroundShown_;
    GraphicFactory backgroundHidden_;
};

}  // namespace Orvenna::View::UI
