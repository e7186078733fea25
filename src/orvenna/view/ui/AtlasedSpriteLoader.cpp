/*
 * Puts an atlas sprite on an image and fades it in. Awake picks one of two coroutines and lets it
 * run unawaited with the component's destroy token. Both note the image's alpha, hide the image,
 * load the atlas, set the sprite and bring the alpha back. The service path keeps no handle, while
 * the direct path stores its own in handle_ for OnDestroy to release.
 */
#include "orvenna/view/ui/AtlasedSpriteLoader.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/AssetLoadTaskExtensions.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/ui/SpriteAtlasService.h"

namespace Orvenna::View::UI {

void AtlasedSpriteReference::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("atlas", atlas);
    fields.Field("subObjectName", subObjectName);
}

std::string AtlasedSpriteLoader::SpriteName() const {
    return spriteName_.empty() ? assetReference.subObjectName : spriteName_;
}

// Writes both places, so an empty name clears both instead of falling back to the old one. A load
// reads the name before it waits, so a call made during a load does not change the sprite it sets.
void AtlasedSpriteLoader::SetSpriteName(std::string name) {
    spriteName_ = name;
    assetReference.subObjectName = std::move(name);
}

void AtlasedSpriteLoader::Awake() {
    // Awake runs before OnEnable: active and enabled means enabled on an active object here.
    if (!IsEnabled() || !Owner().ActiveInHierarchy() || !assetReference.RuntimeKeyIsValid()) return;
    const Engine::CancellationToken token = DestroyToken();
    (overridable ? LoadFromSpriteAtlasServiceAsync(token) : LoadFromAssetReferenceAsync(token))
        .Forget();
}

void AtlasedSpriteLoader::OnDestroy() {
    ReleaseHandleIfNeeded();
}

// handle_ is assigned only after its load was awaited to the end, so a load still running is not
// released from here.
void AtlasedSpriteLoader::ReleaseHandleIfNeeded() {
    if (handle_.IsDone()) handle_.Release();
    handle_ = {};
}

Engine::Task<> AtlasedSpriteLoader::LoadFromSpriteAtlasServiceAsync(
    Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    auto* service = Base::Service::ServiceLocator::Get<SpriteAtlasService>();
    if (!service)
        throw Engine::InvalidOperationException("The sprite atlas service is not available.");
    const std::string name = SpriteName();
    // With no name the image is left as it was, since it is hidden only further down.
    if (name.empty()) co_return;
    Engine::UiImage& image = target.Follow();
    const float alpha = image.color.a;
    image.CrossFadeAlpha(0, 0, true);
    const std::string address = assetReference.atlas;
    // Asked before the load, which can itself make the address valid and so hide whether there was
    // a wait.
    const bool wasValid = service->IsValid(address);
    auto atlas = co_await service->LoadAsync(address, token);
    token.ThrowIfCancellationRequested();
    Engine::UiImage& shown = target.Follow();
    shown.SetSprite(atlas->GetSprite(name));
    if (wasValid) {
        shown.CrossFadeAlpha(alpha, 0, true);
    } else {
        shown.CrossFadeAlpha(alpha, AnimationDuration, false);
    }
}

Engine::Task<> AtlasedSpriteLoader::LoadFromAssetReferenceAsync(Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    ReleaseHandleIfNeeded();
    Engine::UiImage& image = target.Follow();
    const float alpha = image.color.a;
    image.CrossFadeAlpha(0, 0, true);
    auto loading = Engine::AssetStore::Current().Load<Engine::SpriteAtlas>(assetReference.atlas);
    const std::string name = SpriteName();
    // The callback captures this handle, the name and the alpha by value rather than the
    // component, so it does not depend on the component still existing.
    Engine::Handle<Engine::UiImage> shown = target;
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
    loading.OnCompleted([shown, name, alpha](const Engine::AssetHandle<Engine::SpriteAtlas>& done) {
        Engine::UiImage* image = shown.Get();
        if (!image || !done.Succeeded()) return;
        image->SetSprite(done.Result().GetSprite(name));
        Engine::Color color = image->color;
        color.a = alpha;
        image->SetColor(color);
        image->CrossFadeAlpha(alpha, AnimationDuration, false);
    });
    std::exception_ptr failure;
    try {
        co_await AssetLoadTaskExtensions::ToTask(loading, token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A cancelled load never reaches handle_, so OnDestroy could not release it.
        if (Engine::IsCancellation(failure)) loading.Release();
        std::rethrow_exception(failure);
    }
    handle_ = loading;
}

void AtlasedSpriteLoader::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("target", target);
    fields.Field("overridable", overridable);
    fields.Field("assetReference", assetReference);
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::AtlasedSpriteLoader);
