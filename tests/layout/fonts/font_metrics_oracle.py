#!/usr/bin/python3
"""Prints the metrics a font measurer should report for one face at one size, read from the font
file with fontTools (an independent reader of the font tables), for comparison with the editor's.

Usage: font_metrics_oracle.py FILE FACE_INDEX SIZE_IN_HALF_POINTS UNITS_PER_INCH TEXT

Prints one line of integers in layout units: ascent, descent, free (external leading), line
spacing, underline position and thickness, strike-out position and thickness, subscript and
superscript offsets (vertical values positive downwards), then the widths of U+0020, U+00B6,
U+00A0, "_", U+00B7, ".", "-", "=", the widest digit and TEXT. Ascent and descent are OS/2
usWinAscent and usWinDescent, free what hhea's ascender, descender and line gap exceed them by;
a face with OS/2 USE_TYPO_METRICS set takes its typographic ascender, descender and line gap
instead. Underline from `post`. A width is the sum of the characters' design advances (hmtx), scaled
and rounded once. U+00A0 missing from the font takes the space's advance; any other character
the font lacks is printed as "-".
"""

import math
import sys

from fontTools.ttLib import TTFont


def rounded(value):
    """Rounds half away from zero."""
    return math.floor(value + 0.5) if value >= 0 else -math.floor(-value + 0.5)


def main():
    path, face_index, half_points, units_per_inch, text = sys.argv[1:6]
    font = TTFont(path, fontNumber=int(face_index), lazy=True)
    units_per_em = font["head"].unitsPerEm
    scale = int(half_points) / 2 / 72 * int(units_per_inch) / units_per_em
    os2, hhea, post = font["OS/2"], font["hhea"], font["post"]
    cmap, metrics = font.getBestCmap(), font["hmtx"].metrics

    def scaled(units):
        return rounded(units * scale)

    def width(characters):
        total = 0
        for character in characters:
            code = ord(character)
            if code not in cmap and code == 0xA0:
                code = 0x20
            if code not in cmap:
                return "-"
            total += metrics[cmap[code]][0]
        return str(scaled(total))

    if os2.version >= 4 and os2.fsSelection & (1 << 7) and os2.sTypoAscender - os2.sTypoDescender > 0:
        ascent, descent, free = scaled(os2.sTypoAscender), scaled(-os2.sTypoDescender), scaled(max(0, os2.sTypoLineGap))
    else:
        ascent, descent = scaled(os2.usWinAscent), scaled(os2.usWinDescent)
        free = scaled(max(0, hhea.ascent - hhea.descent + hhea.lineGap - os2.usWinAscent - os2.usWinDescent))
    values = [ascent, descent, free, ascent + descent + free,
              scaled(-post.underlinePosition), max(1, scaled(post.underlineThickness)),
              scaled(-os2.yStrikeoutPosition), max(1, scaled(os2.yStrikeoutSize)),
              scaled(os2.ySubscriptYOffset), scaled(-os2.ySuperscriptYOffset)]
    widths = [width(c) for c in " \u00b6\u00a0_\u00b7.-="]
    digits = [int(w) for w in (width(d) for d in "0123456789") if w != "-"]
    widths.append(str(max(digits)) if digits else "-")
    widths.append(width(text))
    print(" ".join([str(v) for v in values] + widths))


if __name__ == "__main__":
    main()
