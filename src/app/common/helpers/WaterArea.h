#pragma once

#include "app/common/helpers/WaterPropertyBlockSetter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Assets::Scripts::Water {

// A body of water in the scene, and the setter that gives it its look.
class WaterArea final : public Engine::Component {
public:
    Engine::Handle<WaterPropertyBlockSetter> waterProperties;

    // The setter's block; throws MissingReferenceException when no setter is set or it is gone.
    const Engine::MaterialPropertyBlock& WaterPropertyBlock() const {
        return waterProperties->MaterialPropertyBlock();
    }

    void DescribeFields(Engine::FieldVisitor& fields) override;
};

}  // namespace Assets::Scripts::Water
