#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiImage.h"

namespace Orvenna::GameFramework {

// A picture file shown in the template's frame, its longer side filling the frame.
class ThumbnailView : public Engine::Component {
public:
    // Reads and decodes the file (PNG or JPEG) and shows it. The frame is the thumbnail's size
    // in the template, so each picture is fitted to the same frame. A missing or unreadable file,
    // or one of 2 GiB or more, fails the task and leaves the picture as it was; a cancelled
    // token fails it with OperationCanceledException.
    Engine::Task<> SetThumbnail(std::string filePath, Engine::CancellationToken ct);

    Engine::RawImage* Thumbnail() const { return thumbnail.Get(); }

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    Engine::Handle<Engine::RawImage> thumbnail;

private:
    std::optional<glm::vec2> frameSize_;
};

}  // namespace Orvenna::GameFramework
