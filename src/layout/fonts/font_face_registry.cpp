#include "layout/fonts/font_face_registry.h"

#include "core/editor_exception.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace velmo::layout {

FontFaceRegistry::FontFaceRegistry()
    : library_(nullptr)
{
    if (FT_Init_FreeType(&library_) != 0)
        throw core::EditorException::internalError();
}

FontFaceRegistry::~FontFaceRegistry()
{
    faces_.clear();
    FT_Done_FreeType(library_);
}

const FontFace* FontFaceRegistry::face(const FaceLocation& location)
{
    std::lock_guard lock(mutex_);
    const auto found = faces_.find(location);
    if (found != faces_.end())
        return found->second.get();
    std::unique_ptr<FontFace>& entry = faces_[location];
    FT_Face face = nullptr;
    if (FT_New_Face(library_, location.file.c_str(), location.faceIndex, &face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    entry = std::make_unique<FontFace>(face, location);
    return entry.get();
}

} // namespace velmo::layout
