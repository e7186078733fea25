/*
 * Sizes one rect as a fixed multiple of another, on Awake and then in an Update that finds the
 * reference's size changed.
 */
#include "app/views/FilterScale.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/LayoutRect.h"

namespace App::Views {

void FilterScale::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("rect", rect_);
    fields.Field("reference", reference_);
}

void FilterScale::Awake() {
    if (rect_ && reference_) rect_->SetSizeDelta(reference_->SizeDelta() * kOverhang);
}

void FilterScale::Update() {
    if (!rect_ || !reference_) return;
    const glm::vec2 size = reference_->SizeDelta();
    // last_ is empty until the first Update, so that one writes even after Awake; 100 by 200 gives
    // 120 by 240.
    if (last_ && *last_ == size) return;
    last_ = size;
    rect_->SetSizeDelta(size * kOverhang);
}

}  // namespace App::Views

ENGINE_REGISTER_COMPONENT(App::Views::FilterScale);
