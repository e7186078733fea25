/*
 * Runs the footer row: it fills in the text lines, routes each button to a service or dialog, and
 * hides what the title has not enabled. OnCreated does this set-up, with kAllTypes driving both
 * the button subscriptions and the filter, while ButtonOf and Element map a type to its object.
 * Layout is only flagged there and on LanguageChanged, and Update does the measuring later. Clicks
 * go out through onClicked_, which OnImplemented forwards to the settings content.
 */
#include "orvenna/game-framework/presets/FooterContent.h"

#include "orvenna/game-framework/membership/AgreementService.h"
#include "orvenna/game-framework/membership/OfficialAccountService.h"

#include <algorithm>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "orvenna/base/ApplicationService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/game-framework/presets/LanguageChanged.h"
#include "orvenna/game-framework/presets/UserSettingsContent.h"
#include "orvenna/house-ads/view/GameListDialog.h"
#include "orvenna/privacy/DefaultPrivacySettingsHandler.h"
#include "orvenna/privacy/GDPRService.h"
#include "orvenna/privacy/PrivacySettingsService.h"
#include "orvenna/privacy/view/NoticeConfirmers.h"
#include "orvenna/privacy/view/PrivacySettingsDialog.h"
#include "orvenna/support/view/SupportDialogs.h"
#include "orvenna/view/ui/DialogService.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::FooterContent);

namespace Orvenna::GameFramework::Presets {

namespace {

template <class T>
Engine::Task<> LoadAndShow() {
    Engine::Handle<T> dialog =
        co_await RequireService<View::UI::DialogService>().LoadDialogAsync<T>();
    // The handle can come back empty, in which case nothing is shown.
    if (T* shown = dialog.Get()) shown->Show();
}

Engine::Task<> ConfirmPrivacySettings() {
    auto& privacy = RequireService<Privacy::PrivacySettingsService>();
    co_await privacy.ConfirmAsync(std::make_shared<Privacy::View::PrivacySettingsConfirmer>(
        std::make_shared<Privacy::DefaultPrivacySettingsHandler>()));
    // Read after the first confirmation has finished, because the choices made there can decide
    // whether the reboot notice is needed.
    if (privacy.IsRebootRecomended()) {
        co_await privacy.ConfirmAsync(std::make_shared<Privacy::View::RebootNoticeConfirmer>());
    }
}

// Both the click subscriptions and the footer filter walk this list. A type left out of it gets no
// click listener, and ApplyFilter neither shows nor hides it.
constexpr FooterContentType kAllTypes[] = {
    FooterContentType::Orvenna,         FooterContentType::Facebook,
    FooterContentType::Twitter,         FooterContentType::Instagram,
    FooterContentType::TermsOfService,  FooterContentType::PrivacyPolicy,
    FooterContentType::CustomerSupport, FooterContentType::Copyright,
    FooterContentType::AppVersion,      FooterContentType::PrivacySettings,
};

}  // namespace

Engine::Button* FooterContent::ButtonOf(FooterContentType type) const {
    switch (type) {
        case FooterContentType::Orvenna: return orvennaButton_.Get();
        case FooterContentType::Facebook: return facebookButton_.Get();
        case FooterContentType::Twitter: return twtitterButton_.Get();
        case FooterContentType::Instagram: return instagramButton_.Get();
        case FooterContentType::TermsOfService: return termsOfServiceButton_.Get();
        case FooterContentType::PrivacyPolicy: return privacyPolicyButton_.Get();
        case FooterContentType::CustomerSupport: return customerSupportButton_.Get();
        case FooterContentType::PrivacySettings: return privacySettingsButton_.Get();
        default: return nullptr;
    }
}

Engine::SceneObject* FooterContent::Element(FooterContentType type) const {
    Engine::Component* element = ButtonOf(type);
    if (type == FooterContentType::Copyright) element = copyrightText_.Get();
    if (type == FooterContentType::AppVersion) element = appVersionText_.Get();
    // Null when the type's field is unassigned, so callers must check before use.
    return element ? &element->Owner() : nullptr;
}

void FooterContent::OnCreated() {
    if (Engine::Text* copyright = copyrightText_.Get()) {
        // Cleared first so that the line stays blank, rather than keeping its earlier text, when
        // no year is configured.
        copyright->SetText("");
        const std::string year = UserSettingsDialogSettings::CopyrightYear();
        if (!year.empty()) copyright->SetText(fmt::format(fmt::runtime(CopyrightFormat), year));
    }
    if (Engine::Text* version = appVersionText_.Get()) {
        auto& application = RequireService<Base::Application::ApplicationService>();
        // An external version of "1.2.0" and an internal one of "34" read "Version 1.2.0 (34)".
        version->SetText(fmt::format(fmt::runtime(AppVersionFromat),
                                     application.GetCurrentExternalVersion(),
                                     application.GetCurrentInternalVersion()));
    }
    for (FooterContentType type : kAllTypes) {
        Engine::Button* button = ButtonOf(type);
        if (!button) continue;
        // The button is kept beside its subscription id because OnDestroy needs both to
        // unsubscribe.
        listeners_.emplace_back(button,
                                button->OnClick().Subscribe([this, type] { OnButton(type); }));
    }
    // Measuring waits for the next Update, after the filter below has settled which captions are
    // active. Several language changes before that Update lead to a single measurement.
    layoutPending_ = true;
    Engine::MessageBroker::Default()
        .Receive<LanguageChanged>()
        .Subscribe([this](const LanguageChanged&) { layoutPending_ = true; })
        .AddTo(*this);
    ApplyFilter();
}

void FooterContent::OnButton(FooterContentType type) {
    switch (type) {
        case FooterContentType::Orvenna:
            // The task is not awaited, so the click is reported below without waiting for the
            // dialog to be shown.
            LoadAndShow<HouseAds::View::GameListDialog>().Forget();
            break;
        case FooterContentType::Facebook:
            RequireService<OfficialAccountService>().Oepn(OfficialAccountType::FACEBOOK);
            break;
        case FooterContentType::Twitter:
            RequireService<OfficialAccountService>().Oepn(OfficialAccountType::TWITTER);
            break;
        case FooterContentType::Instagram:
            RequireService<OfficialAccountService>().Oepn(OfficialAccountType::INSTAGRAM);
            break;
        case FooterContentType::TermsOfService:
            RequireService<AgreementService>().OpenTermsOfServicePage();
            break;
        case FooterContentType::PrivacyPolicy:
            RequireService<AgreementService>().OpenPrivacyPolicyPage();
            break;
        case FooterContentType::CustomerSupport:
            LoadAndShow<Support::View::SupportDialog>().Forget();
            break;
        // Returns instead of breaking, which skips the click report at the end of the method.
        case FooterContentType::PrivacySettings: ConfirmPrivacySettings().Forget(); return;
        default: break;
    }
    onClicked_.OnNext(EntryKey());
}

void FooterContent::ApplyFilter() {
    const auto enabled = UserSettingsDialogSettings::EnabledFooterContentTypes();
    // Without a configured list, no element or group has its active state changed here.
    if (!enabled) return;
    // Starts with every type and loses each one that is to be shown; whatever remains at the end
    // is hidden.
    std::map<FooterContentType, Engine::SceneObject*> left;
    for (FooterContentType type : kAllTypes) left[type] = Element(type);
    for (FooterContentType type : *enabled) {
        auto it = left.find(type);
        // Reached for a type listed twice, since its first occurrence already took it out of the
        // map, and for a type missing from kAllTypes.
        if (it == left.end()) continue;
        if (type == FooterContentType::PrivacySettings &&
            !RequireService<Privacy::GDPRService>().IsGDPRTargetLocale()) {
            // Skipping the erase leaves the button among the types to hide, even though the title
            // listed it.
            continue;
        }
        if (it->second) it->second->SetActive(true);
        // A type whose field is unassigned is erased as well, so it still counts as shown in the
        // group checks below.
        left.erase(it);
    }
    for (const auto& [type, element] : left) {
        if (element) element->SetActive(false);
    }
    // A group is hidden only when all its types are. With Twitter and AppVersion enabled, eight of
    // the ten types are left: the account group stays because Twitter is gone from the map, while
    // the terms group is hidden because its four types all remain. Without this, an empty group
    // could still take up room in the row.
    const auto allLeft = [&left](std::initializer_list<FooterContentType> types) {
        return std::all_of(types.begin(), types.end(),
                           [&left](FooterContentType type) { return left.contains(type); });
    };
    using T = FooterContentType;
    if (allLeft({T::Orvenna, T::Facebook, T::Twitter, T::Instagram}) && officialAccountGroup_)
        officialAccountGroup_->Owner().SetActive(false);
    if (allLeft({T::TermsOfService, T::PrivacyPolicy, T::PrivacySettings, T::CustomerSupport}) &&
        termsGroup_)
        termsGroup_->Owner().SetActive(false);
}

void FooterContent::Update() {
    if (!layoutPending_) return;
    // Cleared before measuring, so the work is done once per request and not on every frame.
    layoutPending_ = false;
    UpdateLayout();
}

// Gives the grid's cells the width of the widest visible caption, margin included. The cell height
// is left alone.
void FooterContent::UpdateLayout() {
    Engine::GridLayoutGroup* grid = termsGroup_.Get();
    if (!grid) return;
    std::vector<Engine::Text*> captions;
    grid->Owner().GetComponentsInChildren(captions);
    float widest = 0;
    bool any = false;
    for (Engine::Text* caption : captions) {
        // A hidden button must not widen the cells of the visible ones.
        if (!caption->Owner().ActiveInHierarchy()) continue;
        // A caption stretched inside its button with a margin keeps that margin.
        float margin = 0;
        if (auto* rect = dynamic_cast<Engine::LayoutRect*>(&caption->Owner().GetTransform()))
            margin = std::max(0.0f, -rect->SizeDelta().x);
        // A caption that prefers 200 units and has a size delta of -40 needs a cell of 240. A
        // positive size delta adds nothing.
        widest = std::max(widest, caption->PreferredWidth() + margin);
        any = true;
    }
    // With no caption showing there is nothing to measure; the grid keeps its cells.
    if (any) grid->cellSize.x = widest;
}

void FooterContent::OnDestroy() {
    // The click handlers capture this row as a raw pointer, so they must not stay subscribed once
    // it is destroyed.
    for (auto& [button, id] : listeners_) button->OnClick().Unsubscribe(id);
    listeners_.clear();
}

void FooterContent::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("officialAccountGroup", officialAccountGroup_);
    fields.Field("orvennaButton", orvennaButton_);
    fields.Field("facebookButton", facebookButton_);
    fields.Field("twtitterButton", twtitterButton_);
    fields.Field("instagramButton", instagramButton_);
    fields.Field("termsGroup", termsGroup_);
    fields.Field("termsOfServiceButton", termsOfServiceButton_);
    fields.Field("privacyPolicyButton", privacyPolicyButton_);
    fields.Field("privacySettingsButton", privacySettingsButton_);
    fields.Field("customerSupportButton", customerSupportButton_);
    fields.Field("copyrightText", copyrightText_);
    fields.Field("appVersionText", appVersionText_);
}

void FooterContent::OnImplemented(View::UI::TableViewCell& cell, UserSettingsContent& content) {
    // The base call forwards the child dialog reports; without it the content would hear only the
    // clicks.
    SettingsCellContent::OnImplemented(cell, content);
    onClicked_.AsObservable()
        .Subscribe([&content](const std::string& key) { content.Clicked(key); })
        .AddTo(*this);
}

}  // namespace Orvenna::GameFramework::Presets
