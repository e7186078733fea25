/*
 * Pairs a raw script pointer with a handle on its component, and hands the pointer out only while
 * the handle lives.
 */
#include "orvenna/view/scenes/IScene.h"

#include "engine/scene/Component.h"

namespace Orvenna::View::Scenes {

SceneScriptRef::SceneScriptRef(IScene* script)
    : script_(script), life_(script ? &script->ScriptComponent() : nullptr) {}

IScene* SceneScriptRef::Get() const {
    return life_.IsAlive() ? script_ : nullptr;
}

IScene& SceneScriptRef::Follow() const {
    life_.Follow();
    return *script_;
}

}  // namespace Orvenna::View::Scenes
