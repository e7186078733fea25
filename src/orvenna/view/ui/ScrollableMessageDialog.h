#pragma once

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "orvenna/view/ui/MessageDialog.h"

namespace Engine {
class ScrollRect;
class Scrollbar;
class Text;
}  // namespace Engine

namespace Orvenna::View::UI {

// The message area of a scrollable dialog: it grows with its text from its initial height up to
// MaxHeight(), and past that the text scrolls (elastic) inside it. A text shorter than the
// initial height shrinks the area; one line of it is then centred. Each change of height, as the
// difference from the initial height, is reported on OnHeightChangedAsObservable.
class ScrollableMessage : public Engine::Component {
public:
    float InitialHeight() const;
    float MaxHeight() const { return minMaxDifference_ + InitialHeight(); }
    float MinMaxDifference() const { return minMaxDifference_; }
    void SetMinMaxDifference(float value) { minMaxDifference_ = value; }
    bool UseScrollbar() const { return useScrollbar_; }
    void SetUseScrollbar(bool value);
    Engine::Observable<float> OnHeightChangedAsObservable() const {
        return onHeightChanged_.AsObservable();
    }
    Engine::Text* Message() const { return message.Get(); }
    Engine::ScrollRect* Scroll() const { return scrollRect.Get(); }

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void SetInitialHeight(float value) { initialHeight_ = value; }

    Engine::Handle<Engine::Text> message;
    Engine::Handle<Engine::ScrollRect> scrollRect;

private:
    void OnTextRectDimensionChanged(float dh);
    void UpdateScollbarState();
    float TextGrowth() const;

    Engine::Handle<Engine::Scrollbar> cachedScrollbar_;
    bool useScrollbar_ = true;
    glm::vec2 initialSizeDelta_{0};
    Engine::Subject<float> onHeightChanged_;
    float initialHeight_ = 0;
    float minMaxDifference_ = 0;
};

// A message dialog whose body grows with its message up to a share of the screen's height
// (portrait 0.6, landscape 0.9 by default; any other orientation the whole height), read once
// when it is created; past that the message scrolls.
class ScrollableMessageDialog : public MessageDialog {
public:
    static constexpr float DefaultBodyMaxHeightRatioToScreenInPortrait = 0.6f;
    static constexpr float DefaultBodyMaxHeightRatioToScreenInLandscape = 0.9f;

    bool UseScrollbar() const;
    void SetUseScrollbar(bool value);
    ScrollableMessage* ScrollMessage() const { return scrollMessage.Get(); }

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;

    Engine::Handle<ScrollableMessage> scrollMessage;
    float maxBodyHeightRatioToScreenInPortrait = DefaultBodyMaxHeightRatioToScreenInPortrait;
    float maxBodyHeightRatioToScreenInLandscape = DefaultBodyMaxHeightRatioToScreenInLandscape;

private:
    float GetBodyHeightRatioToScreen() const;
};

}  // namespace Orvenna::View::UI
