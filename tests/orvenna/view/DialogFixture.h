#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRect.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/ui/DialogService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"
#include "support/orvenna/FrameworkRun.h"

namespace Testing {

// The dialog content from `content` (a folder a test may fill) first, then the build's assets.
inline void UseDialogContent(const std::filesystem::path& content) {
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    Engine::AssetStore::Current().SetRoots({content, build / "assets", build / "generated"});
}

// A scene laid out as every scene of the game is: a root "UI" whose child "Canvas" carries the
// scaled overlay canvas. Returns the root canvas.
inline Engine::Canvas& MakeUiRoot() {
    Engine::EventSystem::Current();
    auto& ui = Engine::SceneObject::CreateWith<Engine::LayoutRect>("UI");
    auto& canvasObject =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("Canvas", &ui.GetTransform());
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvasObject.AddComponent<Engine::CanvasScaler>().uiScaleMode =
        Engine::ScaleMode::ScaleWithScreenSize;
    canvasObject.AddComponent<Engine::GraphicRaycaster>();
    return canvas;
}

// The object at a path below `root`, "Body/Buttons/OkButton"; null when there is none.
inline Engine::SceneObject* Find(Engine::SceneObject& root, const std::string& path) {
    Engine::SceneObject* at = &root;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        Engine::SceneObject* next = nullptr;
        for (const auto& child : at->Children()) {
            if (child->Name() == name && !child->IsDestroyed()) next = child.get();
        }
        at = next;
        start = slash + 1;
    }
    return at;
}

inline glm::vec2 CenterOf(Engine::SceneObject& object) {
    return dynamic_cast<Engine::LayoutRect&>(object.GetTransform()).WorldRect().Center();
}

// A press and a release over two frames at a point in screen pixels.
inline void TapAt(TestRuntime& rig, glm::vec2 at) {
    Engine::Input::Current().QueuePointer(0, Engine::PointerAction::Down, at);
    rig.Frame();
    Engine::Input::Current().QueuePointer(0, Engine::PointerAction::Up, at);
    rig.Frame();
}

// A tap on the middle of the object at `path` under a dialog.
inline void TapIn(TestRuntime& rig, Engine::Component& dialog, const std::string& path) {
    Engine::SceneObject* target = Find(dialog.Owner(), path);
    ASSERT_NE(target, nullptr) << path;
    TapAt(rig, CenterOf(*target));
}

// The back key, and the frame that sees it.
inline void PressBack(TestRuntime& rig) {
    Engine::Input::Current().QueueBack();
    rig.Frame();
}

inline Orvenna::View::UI::DialogService& Dialogs() {
    return *Orvenna::Base::Service::ServiceLocator::Get<Orvenna::View::UI::DialogService>();
}

// Frames of `rig` until the task is done (at most `limit`).
template <class Task>
void AwaitFrames(TestRuntime& rig, const Task& task, int limit = 120) {
    for (int i = 0; i < limit && !task.IsCompleted(); ++i) rig.Frame();
}

// Loads the dialog class T frame by frame; null, and a failure, when it did not load.
template <class T>
Engine::Handle<T> LoadDialog(TestRuntime& rig) {
    auto task = Dialogs().LoadDialogAsync<T>();
    AwaitFrames(rig, task);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    return task.IsCompletedSuccessfully() ? task.Result() : Engine::Handle<T>();
}

// A framework run over that scene. Fingers and the back key go in through Input.
class DialogFixture : public ::testing::Test {
protected:
    DialogFixture() {
        UseDialogContent(content.Path());
        rootCanvas = &MakeUiRoot();
        ui = rootCanvas->Owner().Parent();
    }

    template <class Task>
    void Await(const Task& task, int limit = 120) {
        AwaitFrames(Rig(), task, limit);
    }
    template <class T>
    Engine::Handle<T> Load() {
        return LoadDialog<T>(Rig());
    }
    void TapAt(glm::vec2 at) { Testing::TapAt(Rig(), at); }
    void Tap(Engine::Component& dialog, const std::string& path) { TapIn(Rig(), dialog, path); }
    void Back() { PressBack(Rig()); }
    void Frame() { Rig().Frame(); }
    void Frames(int count) { Rig().Frames(count); }
    void RunFor(double seconds) { Rig().RunFor(seconds); }
    TestRuntime& Rig() { return run.Rig(); }
    Engine::SceneObject* Background() { return Find(rootCanvas->Owner(), "DialogBackground"); }

    TemporaryFolder folder;
    FrameworkRun run{folder.Path() / "data"};
    TemporaryFolder content;
    Engine::Canvas* rootCanvas = nullptr;
    Engine::SceneObject* ui = nullptr;
};

}  // namespace Testing
