/*
 * Keeps the model map in the current Runtime's static storage, so that each run has its own set of
 * models.
 */
#include "app/models/ModelLocator.h"

#include "engine/scene/Runtime.h"

namespace App::Models {

namespace {
struct Registry {
    std::unordered_map<std::string, std::shared_ptr<IModel>> models;
};
}  // namespace

std::unordered_map<std::string, std::shared_ptr<IModel>>& ModelLocator::Models() {
    return Engine::Runtime::Current().Static<Registry>().models;
}

}  // namespace App::Models
