#pragma once

#include <string>

#include "orvenna/view/scenes/ISceneData.h"

namespace Orvenna::GameFramework {
class GFRemoteConfigService;
}

// The records with which the race game asks for its scenes; each names the scene it loads.

namespace App::Data::Title {

class TitleSceneData final : public Orvenna::View::Scenes::ISceneData {
public:
    std::string SceneName() const override { return "Title"; }
};

}  // namespace App::Data::Title

namespace App::Data::Game {

class GameSceneData final : public Orvenna::View::Scenes::ISceneData {
public:
    std::string SceneName() const override { return sceneName_; }
    void SetSceneName(std::string name) { sceneName_ = std::move(name); }
    // The game framework's remote configuration, found (or made) through the service locator.
    Orvenna::GameFramework::GFRemoteConfigService* GFFGameAnalyticsRemoteConfigService() const;

private:
    std::string sceneName_ = "Game";
};

}  // namespace App::Data::Game

namespace App::Data::Scenes {

class FadeTransitionData final : public Orvenna::View::Scenes::ISceneTransitionData {
public:
    std::string SceneName() const override { return "FadeTransition"; }
};

}  // namespace App::Data::Scenes
