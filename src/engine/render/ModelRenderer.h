#pragma once

#include <string>

#include "engine/assets/AssetReference.h"
#include "engine/core/Color.h"
#include "engine/render/Model.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {

class SceneObject;

// Places a model under its object: on Awake it builds the model's tree (see Model::Instantiate)
// as a child, unless it holds one already, as a copy of a live object does. "paint" recolours the
// parts drawn with the model's "Paint" material in this instance alone, so that one model serves
// cars of several colours; clear (the default) keeps the model's own colour. The tree is an
// ordinary child: it goes with the object, and stays if this component alone is destroyed.
//
// "farModel" is a cheaper version of the model, with meshes of the same names and parts, that each
// part of the tree is drawn with once it is farther than "farDistance" from the camera (see
// MeshRenderer::SetFar).
//
// Template fields: "model" (an address, "Models/CarRival"), "paint" ("#2E86FF"), "farModel" (an
// address), "farDistance" (world units), and "instance", the tree built, which a copy keeps
// pointing at its own.
class ModelRenderer : public Component {
public:
    const std::string& ModelAddress() const { return model_.Address(); }
    // Replaces the tree at once when awake (the old one goes at the end of the frame).
    void SetModel(std::string address);
    Color Paint() const { return paint_; }
    void SetPaint(Color paint);
    // Takes effect for a tree built after it; throws LoadException when a part has no
    // counterpart in the far model.
    void SetFarModel(std::string address, float distance);
    // The tree built, or nullptr before Awake or when the model could not be read.
    SceneObject* Instance() const { return instance_.Get(); }

    // Throws LoadException when the model cannot be read.
    void Awake() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    void Build();
    void ApplyPaint();

    AssetReference<Model> model_;
    Color paint_ = Color::Clear();
    AssetReference<Model> farModel_;
    float farDistance_ = 0;
    Handle<SceneObject> instance_;
};

}  // namespace Engine
