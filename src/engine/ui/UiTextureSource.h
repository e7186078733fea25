#pragma once

#include <filesystem>
#include <memory>

namespace Engine {

class Texture;

// Makes the textures that sprites draw with. The drawing package installs one for the run with
// SetCurrent; until it does, sprites still load with their sizes, borders and pivots but carry no
// texture, and draw as plain colour. Glyph atlas pages do not come through here: a draw batch
// names them by page (see UiDrawBatch).
class UiTextureSource {
public:
    virtual ~UiTextureSource() = default;
    // The picture at `path`, decoded; throws LoadException naming the file when it cannot be read.
    virtual std::shared_ptr<Texture> LoadPicture(const std::filesystem::path& path) = 0;

    // The source of the current run, or null. The source must outlive its use in the run.
    static UiTextureSource* Current();
    static void SetCurrent(UiTextureSource* source);
};

}  // namespace Engine
