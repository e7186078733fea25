#pragma once

#include <functional>
#include <string>

#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
}

namespace Platform {

// What the desktop ad SDK shows in place of ads: plainly marked placeholders on a canvas above
// every other, made on first use and kept across scenes. A banner strip at the bottom; a
// full-screen panel with a Close button for interstitials and rewarded videos; the diagnostic
// screen with the SDK's state and a Close button.
class AdPlaceholders {
public:
    void ShowBanner(const std::string& unit);
    void HideBanner();
    bool IsBannerShown() const;
    // `closed` runs once when the panel's Close button is tapped (or Close is called).
    void ShowFullScreen(const std::string& caption, std::function<void()> closed);
    void CloseFullScreen();
    bool IsFullScreenShown() const;
    void ShowDiagnostics(const std::string& text);
    bool IsDiagnosticsShown() const;

private:
    Engine::SceneObject& Canvas();
    Engine::SceneObject& Panel(const std::string& name, const std::string& caption,
                               std::function<void()> closed);

    Engine::Handle<Engine::SceneObject> canvas_;
    Engine::Handle<Engine::SceneObject> banner_;
    Engine::Handle<Engine::SceneObject> fullScreen_;
    Engine::Handle<Engine::SceneObject> diagnostics_;
    std::function<void()> fullScreenClosed_;
};

}  // namespace Platform
