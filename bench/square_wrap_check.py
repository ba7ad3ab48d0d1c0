#!/usr/bin/env python3
"""Checks that text wraps around a picture with square wrapping in `velmo pdf`'s output.

The script writes a DOCX: a page of text with a 2 x 2 inch picture floating at the right end of
the text column (square wrapping, 1/8 inch kept free on its left), converts it with `velmo pdf` and
reads the word boxes back with `pdftotext -bbox-layout`. Every word whose line runs beside the
picture must end before the picture's left edge less the distance kept free; lines above and below
it must run on past that edge (so the check is not passed by a narrow column); the picture itself
is drawn at its place.

Run from the checkout after building velmo (scripts/build.sh --target velmo):
  bench/square_wrap_check.py
  bench/square_wrap_check.py --velmo build/bin/velmo --keep /tmp/square-wrap
Exit status 0 when every check holds, 1 when one fails, 77 without pdftotext or velmo.
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKOUT = os.path.dirname(HERE)
DEFAULT_VELMO = os.path.join(CHECKOUT, "build", "bin", "velmo")
SKIPPED = 77

EMU_PER_POINT = 12700
# The picture: 2 inches square against the right margin (its left edge 5.5 inches from the page's
# left on a page 8.5 inches wide with 1-inch margins), its top 3 inches down.
PICTURE_LEFT = 396
PICTURE_TOP = 3 * 72
PICTURE_SIZE = 2 * 72
DISTANCE_LEFT = 9  # points kept free on the picture's left

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Default Extension="png" ContentType="image/png"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>"""

PACKAGE_RELATIONSHIPS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>"""

DOCUMENT_RELATIONSHIPS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rIdPicture" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/picture.png"/>
</Relationships>"""

ANCHOR = """<w:r><w:drawing><wp:anchor distT="0" distB="0" distL="{distance}" distR="0" simplePos="0" relativeHeight="1"
 behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>
<wp:positionH relativeFrom="page"><wp:posOffset>{left}</wp:posOffset></wp:positionH>
<wp:positionV relativeFrom="page"><wp:posOffset>{top}</wp:posOffset></wp:positionV>
<wp:extent cx="{size}" cy="{size}"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapSquare wrapText="bothSides"/>
<wp:docPr id="1" name="Picture 1"/><wp:cNvGraphicFramePr/>
<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic>
<pic:nvPicPr><pic:cNvPr id="1" name="picture.png"/><pic:cNvPicPr/></pic:nvPicPr>
<pic:blipFill><a:blip r:embed="rIdPicture"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>
<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="{size}" cy="{size}"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>
</pic:pic></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>"""

DOCUMENT = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"
 xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
 xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"
 xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"><w:body>
{paragraphs}
<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"
 w:header="720" w:footer="720" w:gutter="0"/></w:sectPr></w:body></w:document>"""

FILLER = ("The quick brown fox jumps over the lazy dog while the patient reader follows every line "
          "of this paragraph to see where the words stop beside the picture. ")


def png(width, height):
    """A plain grey PNG."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + b"\x80\x80\x80" * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def paragraph(text, anchor=""):
    return f'<w:p><w:pPr><w:spacing w:after="0"/></w:pPr>{anchor}<w:r><w:t xml:space="preserve">{text}</w:t></w:r></w:p>'


def write_fixture(path):
    anchor = ANCHOR.format(distance=DISTANCE_LEFT * EMU_PER_POINT, left=PICTURE_LEFT * EMU_PER_POINT,
                           top=PICTURE_TOP * EMU_PER_POINT, size=PICTURE_SIZE * EMU_PER_POINT)
    paragraphs = [paragraph(FILLER * 6, anchor)] + [paragraph(FILLER * 3) for _ in range(3)]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("[Content_Types].xml", CONTENT_TYPES)
        package.writestr("_rels/.rels", PACKAGE_RELATIONSHIPS)
        package.writestr("word/_rels/document.xml.rels", DOCUMENT_RELATIONSHIPS)
        package.writestr("word/document.xml", DOCUMENT.format(paragraphs="\n".join(paragraphs)))
        package.writestr("word/media/picture.png", png(20, 20))


def first_page_words(pdf):
    """(xMin, yMin, xMax, yMax, word) of every word on the first page, in points."""
    html = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox-layout", pdf, "-"], capture_output=True, text=True,
                          check=True).stdout
    pattern = r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>'
    return [(float(a), float(b), float(c), float(d), word) for a, b, c, d, word in re.findall(pattern, html)]


def check(words):
    failures = []
    limit = PICTURE_LEFT - DISTANCE_LEFT
    beside = [w for w in words if w[3] > PICTURE_TOP + 1 and w[1] < PICTURE_TOP + PICTURE_SIZE - 1]
    clear = [w for w in words if w[3] <= PICTURE_TOP or w[1] >= PICTURE_TOP + PICTURE_SIZE]
    if len(beside) < 20:
        failures.append(f"only {len(beside)} words stand beside the picture")
    for x_min, y_min, x_max, _, word in beside:
        if x_max > limit + 0.5:
            failures.append(f"'{word}' at y {y_min:.1f} ends at {x_max:.1f} pt, past the picture's edge at {limit} pt")
    if not any(w[2] > limit + 10 for w in clear):
        failures.append("no line above or below the picture runs past its edge")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--velmo", default=DEFAULT_VELMO)
    parser.add_argument("--keep", help="write the DOCX and PDF into this folder and keep them")
    args = parser.parse_args()
    if not shutil.which("pdftotext") or not os.access(args.velmo, os.X_OK):
        print("pdftotext or velmo missing: skipped")
        return SKIPPED
    folder = args.keep or tempfile.mkdtemp(prefix="square-wrap-")
    os.makedirs(folder, exist_ok=True)
    try:
        docx = os.path.join(folder, "square-wrap.docx")
        pdf = os.path.join(folder, "square-wrap.pdf")
        write_fixture(docx)
        subprocess.run([args.velmo, "pdf", docx, pdf], check=True, capture_output=True)
        failures = check(first_page_words(pdf))
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("the lines beside the picture stop before it; those above and below run past it")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
