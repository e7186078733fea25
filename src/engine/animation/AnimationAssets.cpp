// The animation package's component and asset, as templates and the asset store know them.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"

namespace Engine {
namespace {

// Clips are written inside the controller; one named by a string has nowhere to come from.
std::shared_ptr<AnimatorController> LoadController(const AssetFile& file) {
    return AnimatorController::FromJson(file.ReadAll(), file.name);
}

}  // namespace

void Animator::Awake() {
    if (controller_ || !controller.HasAddress()) return;
    // The reference keeps the asset in use while this animator lives.
    SetController(
        std::shared_ptr<const AnimatorController>(std::shared_ptr<void>(), &controller.Get()));
}

void Animator::DescribeFields(FieldVisitor& fields) {
    fields.Field("controller", controller);
}

}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::Animator);
ENGINE_REGISTER_ASSET_LOADER(Engine::AnimatorController, Engine::LoadController,
                             ".controller.json");
