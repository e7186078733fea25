/*
 * Loads a picture file into memory, decodes it and shows it at a size that keeps its proportions
 * within a square frame. The file is read and decoded before the view is touched, so a failure in
 * either leaves the old picture and size in place.
 */
#include "orvenna/game-framework/presets/ThumbnailView.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Exception.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Fields.h"
#include "engine/ui/LayoutRect.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::ThumbnailView);

namespace Orvenna::GameFramework {

Engine::Task<> ThumbnailView::SetThumbnail(std::string filePath, Engine::CancellationToken ct) {
    // Opened at its end, so that tellg gives the length; the seek to 0 below is needed before
    // reading.
    std::ifstream file(filePath, std::ios::binary | std::ios::ate);
    if (!file) throw Engine::IOException("Could not open the picture " + filePath + ".");
    const std::streamoff length = file.tellg();
    if (length < 0) throw Engine::IOException("Could not read the picture " + filePath + ".");
    if (length > std::numeric_limits<std::int32_t>::max())
        throw Engine::OverflowException("The picture " + filePath + " is too large.");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), length))
        throw Engine::IOException("Could not read the picture " + filePath + ".");
    file.close();
    ct.ThrowIfCancellationRequested();

    Engine::Image image = Engine::Image::Decode(bytes, filePath);
    // The sizes are taken here because the image is moved into the texture further down.
    const float width = static_cast<float>(image.width);
    const float height = static_cast<float>(image.height);
    Engine::RawImage* target = thumbnail.Get();
    if (!target) co_return;
    target->SetTexture(Engine::Texture::FromImage(std::move(image)));

    glm::vec2 scale{1, 1};
    // The shorter side shrinks: 200 by 400 gives a scale of 0.5 by 1, so a 100 by 100 frame
    // becomes 50 by 100. A square picture takes the other branch and keeps 1 by 1.
    if (width < height) {
        scale.x = width / height;
    } else {
        scale.y = height / width;
    }
    auto* rect = dynamic_cast<Engine::LayoutRect*>(&target->GetTransform());
    if (!rect) co_return;
    // Remembered once, before the first resize. Scaling the current size instead would make each
    // picture shrink the result of the one before.
    if (!frameSize_) frameSize_ = rect->SizeDelta();
    rect->SetSizeDelta(*frameSize_ * scale);
}

void ThumbnailView::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("thumbnail", thumbnail);
}

}  // namespace Orvenna::GameFramework
