#pragma once

#include "engine/ui/Button.h"

namespace Orvenna::View::UI {

// A button that ignores a click made while more than one finger touches the screen, and plays
// the framework's click sound (common effect 2) after every other click, taken or not.
class SingleClickableButton : public Engine::Button {
public:
    bool enabledSe = true;

    void OnPointerClick(Engine::PointerEventData& data) override;
    void DescribeFields(Engine::FieldVisitor& fields) override;
};

}  // namespace Orvenna::View::UI
