#pragma once

#include <string>

namespace velmo::platform {

/// Gives the fonts of a PDF the subset tag their embedded subset carries. The PDF writer names a
/// subset font file "ABCDEF+Name" in its descriptor but leaves the fonts themselves named "Name",
/// so readers cannot tell the font is a subset. Each composite font whose descriptor has a tagged
/// name gets it too, and the cross-reference table is moved along. A file of another shape
/// (no classic cross-reference table, names already tagged) is left as it is. Returns whether
/// anything changed.
bool tagSubsetFontNames(std::string& pdf);

} // namespace velmo::platform
