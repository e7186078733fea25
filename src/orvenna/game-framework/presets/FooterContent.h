#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Handle.h"
#include "orvenna/game-framework/UserSettingsDialogSettings.h"
#include "orvenna/game-framework/presets/SettingsCellContent.h"

namespace Engine {
class Button;
class GridLayoutGroup;
class LayoutGroup;
class Text;
}  // namespace Engine

namespace Orvenna::GameFramework::Presets {

// The last row of the settings dialog: the maker's game list and social accounts on top, a grid
// of legal and support buttons, the copyright and the version lines. Which of them show comes
// from the title's footer list; the privacy-settings button shows only on a device whose own
// country is a consent country. The legal buttons take the width of the longest caption, measured
// again one frame after each language change.
class FooterContent : public SettingsCellContent {
public:
    // The copyright sign, the year, the maker's name.
    static constexpr std::string_view CopyrightFormat =
        "\u00a9 {} Rovlet Works. All rights reserved.";
    static constexpr std::string_view AppVersionFromat = "Version {} ({})";

    FooterContent() { entryKey_ = "Footer"; }

    // "Footer" on each click of a button other than the privacy settings.
    Engine::Observable<std::string> OnClickedAsObservable() const {
        return onClicked_.AsObservable();
    }
    Engine::SceneObject* Element(FooterContentType type) const;

    void Update() override;
    void OnImplemented(View::UI::TableViewCell& cell, UserSettingsContent& content) override;
    void OnDestroy() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void OnCreated() override;

private:
    Engine::Button* ButtonOf(FooterContentType type) const;
    void OnButton(FooterContentType type);
    void ApplyFilter();
    void UpdateLayout();

    Engine::Handle<Engine::LayoutGroup> officialAccountGroup_;
    Engine::Handle<Engine::Button> orvennaButton_, facebookButton_, twtitterButton_,
        instagramButton_;
    Engine::Handle<Engine::GridLayoutGroup> termsGroup_;
    Engine::Handle<Engine::Button> termsOfServiceButton_, privacyPolicyButton_,
        privacySettingsButton_, customerSupportButton_;
    Engine::Handle<Engine::Text> copyrightText_, appVersionText_;

    Engine::Subject<std::string> onClicked_;
    std::vector<std::pair<Engine::Button*, int>> listeners_;
    bool layoutPending_ = false;
};

}  // namespace Orvenna::GameFramework::Presets
