#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/TypeName.h"
#include "engine/reactive/CompositeSubscription.h"

namespace App::Models {

// A piece of the game's shared state. Disposing it ends the subscriptions it keeps.
class IModel {
public:
    virtual ~IModel() = default;
    virtual void Dispose() = 0;
    virtual Engine::CompositeSubscription& DisposableContainer() = 0;
};

class ModelBase : public IModel {
public:
    void Dispose() override { container_.Dispose(); }
    Engine::CompositeSubscription& DisposableContainer() override { return container_; }

private:
    Engine::CompositeSubscription container_;
};

// The run's models, at most one a type, keyed by the type's simple name. The registry owns them;
// a replaced one is disposed.
class ModelLocator {
public:
    // The registered model of T, or null. Never makes one.
    template <class T>
    static T* Get() {
        auto& models = Models();
        auto it = models.find(Key<T>());
        return it == models.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }

    // Registers `model` under T's name. The model it replaces is disposed; so is `model` itself
    // when it is registered already and disposeOnExists is set. Returns the registered model.
    template <class T>
    static T& Set(std::shared_ptr<T> model, bool disposeOnExists) {
        auto& slot = Models()[Key<T>()];
        if (slot == model && !disposeOnExists) return *model;
        if (slot) slot->Dispose();
        slot = model;
        return *model;
    }

    // With `model`, removes the entry only when it holds that model; with null, whatever it holds.
    template <class T>
    static void Remove(const T* model, bool disposeOnExists) {
        auto& models = Models();
        auto it = models.find(Key<T>());
        if (model) {
            if (disposeOnExists) const_cast<T*>(model)->Dispose();
            if (it != models.end() && it->second.get() == model) models.erase(it);
            return;
        }
        if (it == models.end()) return;
        if (disposeOnExists && it->second) it->second->Dispose();
        models.erase(it);
    }

    static std::unordered_map<std::string, std::shared_ptr<IModel>>& Models();

private:
    // Made once a type: Get runs in per-frame code, where a fresh string would allocate.
    template <class T>
    static const std::string& Key() {
        static const std::string key = [] {
            std::string name = Engine::TypeName<T>();
            const auto colon = name.rfind(':');
            return colon == std::string::npos ? name : name.substr(colon + 1);
        }();
        return key;
    }
};

}  // namespace App::Models
