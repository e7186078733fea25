#pragma once

// The library objects behind a FontFace; included by the text package's .cpp files only.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <string>

#include "engine/ui/text/FontFace.h"

namespace Engine {

struct FontFace::Native {
    FT_Library library = nullptr;
    std::string path;
    int index = 0;
    FT_Face face = nullptr;  // over the blob's bytes
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    // Scaled to the face's units per em, so that shaping yields design units.
    hb_font_t* font = nullptr;
    int unitsPerEm = 1000;
    // The size FreeType is set to now, in 1/64 pixels.
    mutable long pixelSize64 = 0;

    ~Native();
};

}  // namespace Engine
