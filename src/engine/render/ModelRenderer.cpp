/*
 * Keeps an instance of a model in step with the component's settings. SetModel and Awake lead to
 * Build, which instantiates the tree, hands the far model to its renderers and then applies the
 * paint. SetPaint recolours an existing tree without rebuilding it.
 */
#include "engine/render/ModelRenderer.h"

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void ModelRenderer::SetModel(std::string address) {
    // The same address is ignored only while a tree exists, so setting it again after a failed
    // build tries once more.
    if (address == model_.Address() && instance_) return;
    model_.SetAddress(std::move(address));
    // Before Awake only the address is stored, and Awake builds from it.
    if (!HasAwoken()) return;
    if (SceneObject* old = instance_.Get()) SceneObject::Destroy(*old);
    // Cleared before Build, which may return early or throw, so the handle does not keep the old
    // tree.
    instance_.Reset();
    Build();
}

void ModelRenderer::SetPaint(Color paint) {
    paint_ = paint;
    if (instance_) ApplyPaint();
}

void ModelRenderer::SetFarModel(std::string address, float distance) {
    farModel_.SetAddress(std::move(address));
    farDistance_ = distance;
}

void ModelRenderer::Awake() {
    if (!instance_) Build();
}

void ModelRenderer::Build() {
    if (!model_.HasAddress()) return;
    const Model& model = model_.Get();
    instance_ = Handle<SceneObject>(&model.Instantiate(&GetTransform()));
    if (farModel_.HasAddress()) {
        std::vector<MeshRenderer*> renderers;
        instance_.Get()->GetComponentsInChildren<MeshRenderer>(renderers, true);
        for (MeshRenderer* renderer : renderers) {
            renderer->SetFarSource(farModel_.Address(), farDistance_);
        }
    }
    ApplyPaint();
}

void ModelRenderer::ApplyPaint() {
    const Model& model = model_.Get();
    std::vector<MeshRenderer*> renderers;
    instance_.Get()->GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* renderer : renderers) {
        const Material* material = renderer->GetMaterial().get();
        if (!model.IsPaint(material)) continue;
        // Clear writes the material's own colour, which undoes an earlier paint.
        renderer->PropertyBlock().SetColor(
            "Color", paint_ == Color::Clear() ? material->GetColor() : paint_);
    }
}

void ModelRenderer::DescribeFields(FieldVisitor& fields) {
    fields.Field("model", model_);
    fields.Field("paint", paint_);
    fields.Field("farModel", farModel_);
    fields.Field("farDistance", farDistance_);
    fields.Field("instance", instance_);
}

}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::ModelRenderer);
