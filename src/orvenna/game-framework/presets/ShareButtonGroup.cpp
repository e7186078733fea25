/*
 * Makes share buttons on demand by copying template buttons, and turns a click on a copy into a
 * share type on one shared stream. A request by share type is first mapped to a button kind, so
 * both AddButton overloads go through the same duplicate check and template lookup. The click
 * reports the type mapped back from the kind, not the type asked for: a button requested with None
 * is a Facebook button and reports Facebook.
 */
#include "orvenna/game-framework/presets/ShareButtonGroup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::ShareButtonGroup);

namespace Orvenna::GameFramework {

using ShareType = ShareDialogConstants::ShareType;

ShareButtonGroup::ButtonType ShareButtonGroup::ShareTypeToButtonType(ShareType type) {
    switch (type) {
        case ShareType::Facebook: return ButtonType::Facebook;
        case ShareType::Twitter: return ButtonType::Twitter;
        case ShareType::Instagram: return ButtonType::Instagram;
        case ShareType::Weibo: return ButtonType::Weibo;
        case ShareType::Other: return ButtonType::Android;
        case ShareType::None: break;
    }
    return ButtonType::Facebook;
}

ShareType ShareButtonGroup::ButtonTypeToShareType(ButtonType type) {
    switch (type) {
        case ButtonType::Facebook: return ShareType::Facebook;
        case ButtonType::Twitter: return ShareType::Twitter;
        case ButtonType::Instagram: return ShareType::Instagram;
        case ButtonType::Weibo: return ShareType::Weibo;
        case ButtonType::iOS:
        case ButtonType::Android: return ShareType::Other;
    }
    return ShareType::None;
}

void ShareButtonGroup::AddButton(ShareType type) {
    AddButton(ShareTypeToButtonType(type));
}

// Compares the kind alone and does not look at the handle, so a kind stays taken once its button
// was recorded.
bool ShareButtonGroup::IsExistButton(ButtonType type) const {
    for (const auto& made : shareButtons_)
        if (made.buttonType == type) return true;
    return false;
}

void ShareButtonGroup::AddButton(ButtonType type) {
    if (IsExistButton(type)) return;
    // The order must follow the values of ButtonType, because the kind is the index: Weibo is 3
    // and picks weiboButton_. A new kind needs its entry at its own position.
    const Engine::Handle<Engine::Button> templates[] = {facebookButton_,  twitterButton_,
                                                        instagramButton_, weiboButton_,
                                                        iOSButton_,       androidButton_};
    Engine::Button* original = templates[static_cast<int>(type)].Get();
    // Leaves before anything is recorded, so a later request for this kind looks at the template
    // again.
    if (!original) return;
    Engine::SceneObject& copy = Engine::Instantiate(original->Owner(), &GetTransform());
    copy.SetActive(true);
    auto* button = copy.GetComponent<Engine::Button>();
    const ShareType shareType = ButtonTypeToShareType(type);
    button->OnClick().Subscribe(
        [this, shareType] { onSelectedShareButtonSubject_.OnNext(shareType); });
    shareButtons_.push_back({type, Engine::Handle<Engine::Button>(button)});
}

void ShareButtonGroup::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("facebookButton", facebookButton_);
    fields.Field("twitterButton", twitterButton_);
    fields.Field("instagramButton", instagramButton_);
    fields.Field("weiboButton", weiboButton_);
    fields.Field("iOSButton", iOSButton_);
    fields.Field("androidButton", androidButton_);
}

}  // namespace Orvenna::GameFramework
