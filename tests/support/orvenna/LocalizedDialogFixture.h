#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Text.h"
#include "orvenna/localize/LocalizationService.h"
#include "orvenna/view/DialogFixture.h"
#include "support/orvenna/LocalizeRun.h"

namespace Testing {

// The game's dialogs over a scene with its UI root, in a language loaded from the shipped files,
// on a framework run whose device and opened addresses the test controls. Shot() draws the
// screen into an offscreen window at the game's default size.
class LocalizedDialogFixture : public ::testing::Test {
protected:
    LocalizedDialogFixture() {
        run.UseShippedContent();
        UseDialogContent(content.Path());
        rootCanvas = &MakeUiRoot();
    }
    ~LocalizedDialogFixture() override {
        graphics_.reset();
        window_.reset();
    }

    // Sets the device's language and loads its texts.
    void UseLanguage(const std::string& code) {
        run.device.language = code;
        auto* texts =
            Orvenna::Base::Service::ServiceLocator::Get<Orvenna::Localize::LocalizationService>();
        auto task = texts->InitializeAsync();
        ASSERT_TRUE(run.Wait(task));
        Engine::Text::SetRunLanguage(code);
    }
    template <class T>
    void Await(const T& task, int limit = 120) {
        AwaitFrames(run.Rig(), task, limit);
    }
    template <class T>
    Engine::Handle<T> Load() {
        return LoadDialog<T>(run.Rig());
    }
    // The open dialog of class D, or null.
    template <class D>
    D* Open() {
        for (const auto& child : rootCanvas->Owner().Children())
            if (auto* dialog = child->GetComponent<D>(); dialog && !child->IsDestroyed())
                return dialog;
        return nullptr;
    }
    void TapAt(glm::vec2 at) { Testing::TapAt(run.Rig(), at); }
    void Tap(Engine::Component& dialog, const std::string& path) { TapIn(run.Rig(), dialog, path); }
    void Back() { PressBack(run.Rig()); }
    void Frame() { run.Rig().Frame(); }
    void RunFor(double seconds) { run.Rig().RunFor(seconds); }

    // Draws a frame at 540x960 and writes it as NAME.png in $TEST_OUTPUT_DIR (or the temporary
    // folder); returns the path.
    std::string Shot(const std::string& name) {
        if (!window_) {
            std::string error;
            Engine::WindowOptions options;
            options.width = 540;
            options.height = 960;
            options.offscreen = true;
            window_ = Engine::Window::Open(options, error);
            if (!window_) throw Engine::InvalidOperationException("Shot: " + error);
            graphics_ = std::make_unique<Engine::Graphics>(*window_);
            graphics_->SetCanvasHook(Engine::DrawCanvases);
        }
        Frame();
        graphics_->Render();
        const Engine::Image picture = window_->ReadPixels();
        const char* folder = std::getenv("TEST_OUTPUT_DIR");
        const std::filesystem::path path =
            (folder && *folder ? std::filesystem::path(folder)
                               : std::filesystem::temp_directory_path()) /
            (name + ".png");
        picture.SavePng(path.string());
        return path.string();
    }

    // The visible texts under `root` whose wrapped lines need more height than their box has, or
    // whose box leaves the box of `within`, as "path: reason".
    static std::vector<std::string> ClippedTexts(Engine::SceneObject& root,
                                                 Engine::LayoutRect& within,
                                                 const std::string& path = "") {
        std::vector<std::string> clipped;
        if (!root.ActiveInHierarchy()) return clipped;
        const std::string here = path.empty() ? root.Name() : path + "/" + root.Name();
        auto* rect = dynamic_cast<Engine::LayoutRect*>(&root.GetTransform());
        if (auto* text = root.GetComponent<Engine::Text>(); text && rect && !text->text.empty()) {
            const auto box = rect->WorldRect();
            const auto outer = within.WorldRect();
            if (!text->Settings().bestFit && text->PreferredHeight() > rect->Rect().height + 2)
                clipped.push_back(here + ": needs " + std::to_string(text->PreferredHeight()) +
                                  " of " + std::to_string(rect->Rect().height));
            if (box.x < outer.x - 1 || box.Max().x > outer.Max().x + 1 || box.y < outer.y - 1 ||
                box.Max().y > outer.Max().y + 1)
                clipped.push_back(here + ": outside the body");
        }
        for (const auto& child : root.Children()) {
            auto more = ClippedTexts(*child, within, here);
            clipped.insert(clipped.end(), more.begin(), more.end());
        }
        return clipped;
    }

    TemporaryFolder folder;
    LocalizeRun run{folder.Path() / "data"};
    TemporaryFolder content;
    Engine::Canvas* rootCanvas = nullptr;

private:
    std::unique_ptr<Engine::Window> window_;
    std::unique_ptr<Engine::Graphics> graphics_;
};

}  // namespace Testing
