#pragma once

#include "layout/fonts/font_face.h"
#include "layout/fonts/font_matcher.h"

#include <map>
#include <memory>
#include <mutex>

struct FT_LibraryRec_;

namespace velmo::layout {

/// The faces one measurer has opened, each once and kept until the registry goes, with the
/// FreeType library that opened them. Thread-safe.
class FontFaceRegistry {
public:
    FontFaceRegistry();
    ~FontFaceRegistry();
    FontFaceRegistry(const FontFaceRegistry&) = delete;
    FontFaceRegistry& operator=(const FontFaceRegistry&) = delete;

    /// The face at `location`, opened on first use; nullptr when the file is not a scalable font.
    [[nodiscard]] const FontFace* face(const FaceLocation& location);

private:
    FT_LibraryRec_* library_;
    std::mutex mutex_; // FreeType opens and closes faces of one library one at a time
    std::map<FaceLocation, std::unique_ptr<FontFace>> faces_; // a null entry: the file failed to open
};

} // namespace velmo::layout
