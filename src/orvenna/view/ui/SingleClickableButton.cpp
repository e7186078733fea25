/*
 * Puts a touch check before the base button's click handling and a request to the audio service
 * after it.
 */
#include "orvenna/view/ui/SingleClickableButton.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/base/ServiceLocator.h"

namespace Orvenna::View::UI {

void SingleClickableButton::OnPointerClick(Engine::PointerEventData& data) {
    // Counts 0 and 1 pass, so a click without any touch still works.
    if (Engine::Input::Current().TouchCount() > 1) return;
    Button::OnPointerClick(data);
    if (!enabledSe) return;
    // With no audio service found the click has still been handled, only silently.
    if (auto* audio = Base::Service::ServiceLocator::Get<AV::AudioService>())
        audio->PlayPackageCommonSE(2);
}

void SingleClickableButton::DescribeFields(Engine::FieldVisitor& fields) {
    Button::DescribeFields(fields);
    fields.Field("enabledSe", enabledSe);
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::SingleClickableButton);
