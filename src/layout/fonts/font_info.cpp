#include "layout/fonts/font_info.h"

#include <algorithm>

namespace velmo::layout {

void normalizeLineMetrics(FontInfo& info) noexcept
{
    info.free = info.lineSpacing - info.ascent - info.descent;
    if (info.free >= 0)
        return;
    info.descent = info.lineSpacing - info.ascent;
    if (info.descent < 0) {
        info.ascent = info.lineSpacing;
        info.descent = 0;
    }
    info.free = 0;
}

void deriveScriptOffsets(FontInfo& own, const FontInfo& base) noexcept
{
    own.superscriptOffset = base.superscriptOffset;
    if (base.ascentAndFree() + base.superscriptOffset - own.ascentAndFree() < 0)
        own.superscriptOffset = own.ascentAndFree() - base.ascentAndFree();
    own.subscriptOffset = std::min(base.subscriptOffset,
                                   own.ascentAndFree() + base.lineSpacing - own.lineSpacing - base.ascentAndFree());
}

} // namespace velmo::layout
