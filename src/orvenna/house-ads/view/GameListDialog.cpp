/*
 * Chooses which game icons are visible before the base dialog starts. Names from the title setting
 * become enum values through their position in the name table; then all icons are switched off and
 * those of the chosen titles switched on again. Without a usable setting the icons stay as the
 * template left them. A tap on an icon goes from its button to the store address held by its
 * GameInfo.
 */
#include "orvenna/house-ads/view/GameListDialog.h"

#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/LocalizationService.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/RunTitleSettings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/RunPlatform.h"

namespace Orvenna::HouseAds::View {

// No value and an empty list mean different things to the dialog: the first leaves the icons
// alone, the second hides them all.
std::optional<std::vector<GameTitle>> HouseAdsViewSettings::EnabledGameTitles() {
    const auto& settings = Engine::RunTitleSettings();
    if (!settings.Has("HouseAdsViewSettings", "EnabledGameTitles")) return std::nullopt;
    std::vector<GameTitle> titles;
    for (const std::string& name :
         settings.GetStringList("HouseAdsViewSettings", "EnabledGameTitles")) {
        const auto it = std::find(kGameTitleNames.begin(), kGameTitleNames.end(), name);
        if (it == kGameTitleNames.end()) {
            Engine::Log::Warning(
                "HouseAdsViewSettings.EnabledGameTitles: \"{}\" is no game title; the list is "
                "ignored.",
                name);
            // One unknown name discards the whole list, including the titles already read.
            return std::nullopt;
        }
        // The index is the enum value: "Tilewhirl" is found at 3 and becomes GameTitle::Tilewhirl.
        // The enum and kGameTitleNames therefore have to keep the same order.
        titles.push_back(GameTitle(it - kGameTitleNames.begin()));
    }
    return titles;
}

void GameInfo::DescribeFields(Engine::FieldVisitor& fields) {
    Component::DescribeFields(fields);
    fields.Field("title", title, kGameTitleNames);
    fields.Field("iOSStoreURL", iOSStoreURL);
    fields.Field("androidStoreURL", androidStoreURL);
}

void GameIcon::DescribeFields(Engine::FieldVisitor& fields) {
    Component::DescribeFields(fields);
    fields.Field("gameButton", gameButton);
    fields.Field("gameInfo", gameInfo);
}

void GameIcon::Awake() {
    if (Engine::Button* button = gameButton.Get()) {
        const int id = button->OnClick().Subscribe([this] { OpenURL(); });
        (void)id;
    }
}

void GameIcon::OpenURL() {
    GameInfo* info = gameInfo.Get();
    if (!info || info->AndroidStoreURL().empty()) return;
    Platform::OpenRunUrl(info->AndroidStoreURL());
}

void GameListDialog::DescribeFields(Engine::FieldVisitor& fields) {
    DecisionDialog::DescribeFields(fields);
    fields.Field("gameIcons", gameIcons);
    fields.Field("title", title);
    fields.Field("titleText", titleText);
}

void GameListDialog::Start() {
    SetActiveGameTitlesWithSettings();
    if (Engine::Text* heading = titleText.Get()) heading->SetText(Heading());
    DecisionDialog::Start();
}

std::string GameListDialog::Heading() const {
    // The title is a text key; a title that is no key, or no texts at all, shows as it is.
    using Orvenna::Localize::LocalizationService;
    auto* texts = Orvenna::Base::Service::ServiceLocator::Get<LocalizationService>();
    const std::string text = texts ? texts->GetLocalizedValue(title) : std::string();
    return LocalizationService::IsValidText(text) ? text : title;
}

void GameListDialog::SetActiveGameTitlesWithSettings() {
    std::optional<std::vector<GameTitle>> titles = HouseAdsViewSettings::EnabledGameTitles();
    if (!titles) return;
    // Shuffling matters only when some titles have to be left out; the order of the list has no
    // effect on where the icons stand.
    if (static_cast<int>(titles->size()) > MaxCount) {
        Engine::Runtime::Current().GetRandom().Shuffle(std::span<GameTitle>(*titles));
    }
    // The smallest of the three limits: 4 icons and 9 titles give 4. It counts titles tried, so
    // one that is listed twice or has no icon still uses up a turn.
    const int count =
        std::min({static_cast<int>(gameIcons.size()), static_cast<int>(titles->size()), MaxCount});
    // Icons that are active in the template have to be switched off too, or they would show next
    // to the chosen ones.
    for (auto& icon : gameIcons) {
        if (GameIcon* i = icon.Get()) i->Owner().SetActive(false);
    }
    for (int i = 0; i < count; ++i) EnableGameTitle((*titles)[static_cast<std::size_t>(i)]);
}

// Switches on the first icon with this title and stops there; a title without an icon changes
// nothing.
void GameListDialog::EnableGameTitle(GameTitle title) {
    for (auto& icon : gameIcons) {
        GameIcon* i = icon.Get();
        if (i && i->GetGameInfo() && i->GetGameInfo()->Title() == title) {
            i->Owner().SetActive(true);
            return;
        }
    }
}

}  // namespace Orvenna::HouseAds::View

ENGINE_REGISTER_COMPONENT(Orvenna::HouseAds::View::GameInfo);
ENGINE_REGISTER_COMPONENT(Orvenna::HouseAds::View::GameIcon);
ENGINE_REGISTER_COMPONENT(Orvenna::HouseAds::View::GameListDialog);
