#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "orvenna/view/ui/DecisionDialog.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Orvenna::HouseAds::View {

// The maker's other titles.
enum class GameTitle { Mindspar, Inkloop, Forgeling, Tilewhirl, Blockpair3D, Inkloop2, Dunehop };
inline constexpr std::array<std::string_view, 7> kGameTitleNames = {
    "Mindspar", "Inkloop", "Forgeling", "Tilewhirl", "Blockpair3D", "Inkloop2", "Dunehop"};

// The titles the game list may show: the title setting HouseAdsViewSettings.EnabledGameTitles,
// by name. None when the setting is missing or names a title that does not exist.
class HouseAdsViewSettings {
public:
    static std::optional<std::vector<GameTitle>> EnabledGameTitles();
};

// One game's data, set on the template.
class GameInfo : public Engine::Component {
public:
    GameTitle Title() const { return title; }
    const std::string& IOSStoreURL() const { return iOSStoreURL; }
    const std::string& AndroidStoreURL() const { return androidStoreURL; }
    const std::string& StoreURL() const { return androidStoreURL; }
    void DescribeFields(Engine::FieldVisitor& fields) override;

    GameTitle title = GameTitle::Mindspar;
    std::string iOSStoreURL;
    std::string androidStoreURL;
};

// One icon: a tap opens its game's store page.
class GameIcon : public Engine::Component {
public:
    GameInfo* GetGameInfo() const { return gameInfo.Get(); }
    // Nothing when the store address is empty.
    void OpenURL();
    void DescribeFields(Engine::FieldVisitor& fields) override;

    Engine::Handle<Engine::Button> gameButton;
    Engine::Handle<GameInfo> gameInfo;

protected:
    void Awake() override;
};

// The maker's other games as icon buttons. When there are more enabled titles than MaxCount, a
// random MaxCount of them are shown at each opening; the icons keep the template's order.
class GameListDialog : public Orvenna::View::UI::DecisionDialog {
public:
    static constexpr int MaxCount = 6;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    std::vector<Engine::Handle<GameIcon>> gameIcons;
    // The heading's text key (or plain text), shown in titleText.
    std::string title;
    Engine::Handle<Engine::Text> titleText;

private:
    std::string Heading() const;

public:
protected:
    void Start() override;

private:
    void SetActiveGameTitlesWithSettings();
    void EnableGameTitle(GameTitle title);
};

}  // namespace Orvenna::HouseAds::View
