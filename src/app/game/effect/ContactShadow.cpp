/*
 * Keeps a blob lying on the ground beneath the parent object. Awake gives the object a renderer
 * that draws with a mesh and material built once per run, so it has to run before LateUpdate can
 * do anything. LateUpdate then casts a ray down from the parent and either disables the renderer
 * or places, scales and fades the blob. Whatever differs between shadows stays in the transform
 * and the renderer's property block, never in the shared material.
 */
#include "app/game/effect/ContactShadow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "app/game/layout/RaceLayers.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace App::Game {

namespace {

// Shadows float this far over the surface they lie on, clear of its depth.
constexpr float kClearance = 0.05f;

// The square and the material every shadow of a run draws with.
struct ShadowAssets {
    std::shared_ptr<Engine::Mesh> mesh;
    std::shared_ptr<Engine::Material> material;
};

// White, its alpha falling smoothly from the full centre to nothing at the rim: the colour comes
// from the renderer.
std::shared_ptr<Engine::Texture> MakeBlob() {
    constexpr int kSize = 64;
    Engine::Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Full alpha holds out to r = 0.55, then eases to zero at r = 1; r = 0.775 gives u =
            // 0.5 and an alpha of about 128. The corners lie beyond r = 1, and the clamp keeps
            // them fully clear.
            const float u = std::clamp((r - 0.55f) / 0.45f, 0.0f, 1.0f);
            const float fade = 1 - u * u * (3 - 2 * u);
            std::uint8_t* p = image.pixels.data() + (y * kSize + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(fade * 255));
        }
    }
    return Engine::Texture::FromImage(std::move(image), {.mipmaps = true});
}

const ShadowAssets& Assets() {
    auto& assets = Engine::Runtime::Current().Static<ShadowAssets>();
    // The mesh doubles as the sign that the assets are built, so the first shadow pays for the
    // texture and later ones share it.
    if (!assets.mesh) {
        assets.mesh = Engine::Mesh::Plane(1);
        assets.material = std::make_shared<Engine::Material>(Engine::Shader::Find("Unlit"));
        assets.material->SetMainTexture(MakeBlob());
        assets.material->SetColor(Engine::Color::Black());
        assets.material->SetTransparent(true);
    }
    return assets;
}

}  // namespace

void ContactShadow::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("size", size_);
    fields.Field("opacity", opacity_);
    fields.Field("restHeight", restHeight_);
    fields.Field("fadeHeight", fadeHeight_);
    fields.Field("reach", reach_);
}

void ContactShadow::Awake() {
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    if (!renderer) renderer = &Owner().AddComponent<Engine::MeshRenderer>();
    const ShadowAssets& assets = Assets();
    renderer->SetMesh(assets.mesh);
    renderer->SetMaterial(assets.material);
    renderer_ = renderer;
}

bool ContactShadow::IsShowing() const {
    const Engine::MeshRenderer* renderer = renderer_.Get();
    return renderer && renderer->IsActiveAndEnabled();
}

// Disables the renderer alone: the object stays active, so LateUpdate keeps casting and can show
// the shadow again.
void ContactShadow::Hide() {
    if (auto* renderer = renderer_.Get(); renderer && renderer->IsEnabled()) {
        renderer->SetEnabled(false);
    }
}

void ContactShadow::LateUpdate() {
    Engine::Transform* body = GetTransform().Parent();
    Engine::MeshRenderer* renderer = renderer_.Get();
    if (!body || !renderer) return;
    Engine::RaycastHit hit;
    if (!Engine::PhysicsWorld::Current().Raycast(body->Position(), {0, -1, 0}, hit, reach_,
                                                 RaceLayers::kGroundRayMask,
                                                 Engine::QueryTriggers::Ignore)) {
        Hide();
        return;
    }
    // With the default fields a hit 4.5 below the body gives a lift of 3, high = 0.5, alpha =
    // 0.225 and a spread of 0.75. A body closer than its resting height counts as standing on the
    // ground.
    lift_ = std::max(hit.distance - restHeight_, 0.0f);
    const float high = std::clamp(lift_ / fadeHeight_, 0.0f, 1.0f);
    const float alpha = opacity_ * (1 - high);
    if (alpha <= 0.005f) {
        Hide();
        return;
    }
    // Flat on the surface, its long side along the body's forward.
    const glm::vec3 up = glm::normalize(hit.normal);
    // Removes the part of forward that points along the normal. A body facing straight along the
    // normal leaves almost nothing, which could not be normalized, hence the fixed axis below.
    glm::vec3 forward = body->Forward() - up * glm::dot(body->Forward(), up);
    if (glm::dot(forward, forward) < 1e-6f) forward = glm::vec3(0, 0, 1);
    forward = glm::normalize(forward);
    // The order of the cross product matters: up by forward gives a right-handed basis, which the
    // conversion to a quaternion needs.
    const glm::vec3 right = glm::cross(up, forward);
    GetTransform().SetPositionAndRotation(hit.point + up * kClearance,
                                          glm::quat_cast(glm::mat3(right, up, forward)));
    const float spread = 1 - 0.5f * high;
    const glm::vec3 parentScale = body->LossyScale();
    // Dividing by the body's scale keeps size_ in world units: under a body scaled by 2, a width
    // of 2.4 becomes a local 1.2. No axis of that scale may be zero.
    GetTransform().SetLocalScale(
        {size_.x * spread / parentScale.x, 1 / parentScale.y, size_.y * spread / parentScale.z});
    renderer->PropertyBlock().SetColor("Color", Engine::Color{0, 0, 0, alpha});
    if (!renderer->IsEnabled()) renderer->SetEnabled(true);
}

}  // namespace App::Game

ENGINE_REGISTER_COMPONENT(App::Game::ContactShadow);
