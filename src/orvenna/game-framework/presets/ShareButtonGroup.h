#pragma once

#include <vector>

#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "orvenna/game-framework/presets/ShareDialogConstants.h"

namespace Orvenna::GameFramework {

// The row of share buttons: copies of the template's buttons, made on demand, at most one per
// kind, in the order they were asked for.
class ShareButtonGroup : public Engine::Component {
public:
    enum class ButtonType {
        Facebook = 0,
        Twitter = 1,
        Instagram = 2,
        Weibo = 3,
        iOS = 4,
        Android = 5
    };

    struct ShareButtonKeyValue {
        ButtonType buttonType;
        Engine::Handle<Engine::Button> button;
    };

    void AddButton(ShareDialogConstants::ShareType type);
    // Nothing happens for a kind made already or one without a template button.
    void AddButton(ButtonType type);
    bool IsExistButton(ButtonType type) const;
    const std::vector<ShareButtonKeyValue>& ShareButtons() const { return shareButtons_; }

    // The share type each click of a made button stands for.
    Engine::Observable<ShareDialogConstants::ShareType> OnSelectedShareButton() const {
        return onSelectedShareButtonSubject_.AsObservable();
    }

    // Other goes to Android; None, which has no button, to the first kind, Facebook.
    static ButtonType ShareTypeToButtonType(ShareDialogConstants::ShareType type);
    // iOS and Android both go to Other.
    static ShareDialogConstants::ShareType ButtonTypeToShareType(ButtonType type);

    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    // One template button per kind, by the kind's name in the template.
    Engine::Handle<Engine::Button> facebookButton_;
    Engine::Handle<Engine::Button> twitterButton_;
    Engine::Handle<Engine::Button> instagramButton_;
    Engine::Handle<Engine::Button> weiboButton_;
    Engine::Handle<Engine::Button> iOSButton_;
    Engine::Handle<Engine::Button> androidButton_;
    std::vector<ShareButtonKeyValue> shareButtons_;
    Engine::Subject<ShareDialogConstants::ShareType> onSelectedShareButtonSubject_;
};

}  // namespace Orvenna::GameFramework
