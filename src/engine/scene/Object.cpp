/*
 * Gives each object its number and a life record shared with its handles; the record can outlive
 * the object and is blanked on destruction, so leftover handles read empty instead of dangling.
 */
#include "engine/scene/Object.h"

#include <fmt/format.h>

#include "engine/core/TypeName.h"

namespace Engine {
namespace detail {

void ThrowMissing(const std::type_info& type) {
    throw MissingReferenceException(fmt::format(
        "The object of type '{}' has been destroyed but you are still trying to access it.",
        TypeName(type)));
}

}  // namespace detail

namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<detail::Life>()), instanceId_(nextInstanceId++) {
    life_->target = this;
}

Object::~Object() {
    life_->target = nullptr;
}

}  // namespace Engine
