#!/usr/bin/env python3
"""Checks that `velmo pdf --update-fields` gives tables of contents the pages of the written PDF.

Each input is converted with `velmo pdf IN OUT.pdf --update-fields` and read back page by page with
`pdftotext -layout`. Every entry of the table of contents (a line ending in a page number, on the
pages before the first heading) must name the page whose text holds the heading alone on a line; a
line "... page X of Y ..." must stand on page X of a Y-page PDF, and a line "... see page N: NAME"
on a document where NAME stands alone on page N.

The inputs are a DOCX this script writes (a stale table of contents over headings spread across
several pages by filler text and page breaks, so the entries move when the table is regenerated)
and, when the shared corpus holds it, pandoc's test/docx/pageref.docx.

Run from the checkout after building velmo (scripts/build.sh --target velmo):
  bench/toc_page_numbers.py
  bench/toc_page_numbers.py --velmo build/bin/velmo --keep /tmp/toc-check
Exit status 0 when every check holds, 1 when one fails, 77 without pdftotext or velmo.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKOUT = os.path.dirname(HERE)
DEFAULT_VELMO = os.path.join(CHECKOUT, "build", "bin", "velmo")
SHARED = os.environ.get("VELMO_SHARED_DIR", os.path.join(os.path.dirname(CHECKOUT), "shared"))
PAGEREF_DOCX = os.path.join(SHARED, "corpus", "pandoc", "test", "docx", "pageref.docx")
SKIPPED = 77

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>
</Types>"""

PACKAGE_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>"""

DOCUMENT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>"""


def heading_style(level, size):
    return (f'<w:style w:type="paragraph" w:styleId="Heading{level}"><w:name w:val="heading {level}"/>'
            f'<w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:pPr><w:keepNext/>'
            f'<w:spacing w:before="240" w:after="120"/><w:outlineLvl w:val="{level - 1}"/></w:pPr>'
            f'<w:rPr><w:b/><w:sz w:val="{size}"/></w:rPr></w:style>')


def toc_style(level):
    return (f'<w:style w:type="paragraph" w:styleId="TOC{level}"><w:name w:val="toc {level}"/>'
            f'<w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:pPr><w:spacing w:after="100"/>'
            f'<w:ind w:left="{(level - 1) * 240}"/></w:pPr></w:style>')


STYLES = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles xmlns:w="{W}">'
          '<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Liberation Serif" w:hAnsi="Liberation Serif"/>'
          '<w:sz w:val="24"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after="160"/></w:pPr>'
          '</w:pPrDefault></w:docDefaults>'
          '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>'
          + heading_style(1, 32) + heading_style(2, 28) + toc_style(1) + toc_style(2) + '</w:styles>')

FILLER = ("The quick brown fox jumps over the lazy dog while the committee reviews the annual figures, "
          "and every paragraph of this filler text runs over a few lines so that the headings fall on "
          "different pages of the document.")


def run(text):
    return f'<w:r><w:t xml:space="preserve">{text}</w:t></w:r>'


def field(code, result):
    return (f'<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> {code} </w:instrText></w:r>'
            f'<w:r><w:fldChar w:fldCharType="separate"/></w:r>{run(result)}<w:r><w:fldChar w:fldCharType="end"/></w:r>')


def paragraph(content, style=None, page_break_before=False):
    properties = ""
    if style or page_break_before:
        properties = "<w:pPr>" + (f'<w:pStyle w:val="{style}"/>' if style else "") + ("<w:pageBreakBefore/>" if page_break_before else "") + "</w:pPr>"
    return f"<w:p>{properties}{content}</w:p>"


# (heading level, text, filler paragraphs after it, starts a page): spread over about nine pages.
HEADINGS = [
    (1, "Chapter Alpha", 9, True),
    (2, "Section Alpha Detail", 14, False),
    (2, "Section Alpha Notes", 3, False),
    (1, "Chapter Beta", 22, True),
    (2, "Section Beta Detail", 7, False),
    (1, "Chapter Gamma", 30, False),
    (2, "Section Gamma Detail", 5, True),
    (1, "Closing Words", 2, False),
]
CLOSING_BOOKMARK = "closing"


def fixture_document():
    body = [paragraph(run("Contents"), "Heading1")]
    # A stale table: the update regenerates it with one entry per heading and their pages.
    body.append('<w:p><w:pPr><w:pStyle w:val="TOC1"/></w:pPr><w:r><w:fldChar w:fldCharType="begin"/></w:r>'
                '<w:r><w:instrText xml:space="preserve"> TOC \\o "1-3" \\h \\z \\u </w:instrText></w:r>'
                '<w:r><w:fldChar w:fldCharType="separate"/></w:r>' + run("Old entry\t99") + '</w:p>'
                '<w:p><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>')
    body.append(paragraph(run("This is page ") + field("PAGE", "9") + run(" of ") + field("NUMPAGES", "9") + run(".")))
    body.append(paragraph(run("The closing words: see page ") + field(f"PAGEREF {CLOSING_BOOKMARK} \\h", "9") + run(": Closing Words")))
    for level, text, fillers, starts_page in HEADINGS:
        content = run(text)
        if text == "Closing Words":
            content = (f'<w:bookmarkStart w:id="1" w:name="{CLOSING_BOOKMARK}"/>' + content + '<w:bookmarkEnd w:id="1"/>')
        body.append(paragraph(content, f"Heading{level}", starts_page))
        body.extend(paragraph(run(FILLER)) for _ in range(fillers))
    body.append(paragraph(run("At the end: this is page ") + field("PAGE", "1") + run(" of ") + field("NUMPAGES", "1") + run(".")))
    section = ('<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1417" w:right="1417" w:bottom="1417" '
               'w:left="1417" w:header="708" w:footer="708" w:gutter="0"/></w:sectPr>')
    return f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="{W}"><w:body>{"".join(body)}{section}</w:body></w:document>'


def write_fixture(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("[Content_Types].xml", CONTENT_TYPES)
        package.writestr("_rels/.rels", PACKAGE_RELS)
        package.writestr("word/_rels/document.xml.rels", DOCUMENT_RELS)
        package.writestr("word/document.xml", fixture_document())
        package.writestr("word/styles.xml", STYLES)


def pdf_page_texts(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, check=True, text=True).stdout
    count = int(re.search(r"^Pages:\s+(\d+)", info, re.MULTILINE).group(1))
    return [subprocess.run(["pdftotext", "-layout", "-f", str(page), "-l", str(page), pdf, "-"],
                           capture_output=True, check=True, text=True).stdout for page in range(1, count + 1)]


ENTRY = re.compile(r"^\s*(\S.*?)\s*(?:\.{2,}|\s{2,})\s*(\d+)\s*$")
PAGE_OF = re.compile(r"page (\d+) of (\d+)")
SEE_PAGE = re.compile(r"see page (\d+): (.+?)\s*$")


def check(name, pages, body_references):
    """The problems found in the PDF text of `pages` (one string per page), and the entries checked;
    `body_references` is how many "page X of Y" and "see page N" lines the document must show."""
    lines_of = [[line.strip() for line in text.splitlines()] for text in pages]
    problems = []
    entries = []
    for page_number, lines in enumerate(lines_of, start=1):
        for line in lines:
            match = ENTRY.match(line)
            if match and not PAGE_OF.search(line):
                entries.append((page_number, match.group(1), int(match.group(2))))
    if not entries:
        problems.append(f"{name}: no table of contents entry found")

    # A heading stands alone on its line; its entry has the number after it.
    for _, text, shown in entries:
        holding = [number for number, lines in enumerate(lines_of, start=1) if text in lines]
        if holding != [shown]:
            problems.append(f"{name}: entry '{text}' shows page {shown}, the heading stands on {holding or 'no page'}")
    references = 0
    for page_number, lines in enumerate(lines_of, start=1):
        for line in lines:
            references += bool(PAGE_OF.search(line)) + bool(SEE_PAGE.search(line))
            if (match := PAGE_OF.search(line)) and (int(match.group(1)), int(match.group(2))) != (page_number, len(pages)):
                problems.append(f"{name}: '{line}' stands on page {page_number} of {len(pages)}")
            if match := SEE_PAGE.search(line):
                holding = [number for number, other in enumerate(lines_of, start=1) if match.group(2) in other]
                if holding != [int(match.group(1))]:
                    problems.append(f"{name}: '{line}', but '{match.group(2)}' stands on {holding or 'no page'}")
    if references != body_references:
        problems.append(f"{name}: {references} lines with page references, {body_references} expected")
    return problems, entries


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--velmo", default=DEFAULT_VELMO)
    parser.add_argument("--keep", help="a folder to keep the inputs and PDFs in")
    arguments = parser.parse_args()
    if not shutil.which("pdftotext") or not shutil.which("pdfinfo") or not os.access(arguments.velmo, os.X_OK):
        print("needs pdftotext, pdfinfo and a built velmo", file=sys.stderr)
        return SKIPPED
    with tempfile.TemporaryDirectory() as scratch:
        folder = arguments.keep or scratch
        os.makedirs(folder, exist_ok=True)
        # Each input with the number of body lines that refer to pages.
        fixture = os.path.join(folder, "toc-fixture.docx")
        write_fixture(fixture)
        inputs = [(fixture, 3)]
        if os.path.exists(PAGEREF_DOCX):
            inputs.append((PAGEREF_DOCX, 0))
        else:
            print(f"skipped: {PAGEREF_DOCX} is absent")
        failed = False
        for path, body_references in inputs:
            name = os.path.basename(path)
            pdf = os.path.join(folder, os.path.splitext(name)[0] + ".pdf")
            result = subprocess.run([arguments.velmo, "pdf", path, pdf, "--update-fields"], capture_output=True, text=True)
            if result.returncode != 0:
                print(f"{name}: velmo failed: {result.stderr.strip()}")
                failed = True
                continue
            pages = pdf_page_texts(pdf)
            problems, entries = check(name, pages, body_references)
            print(f"{name}: {len(pages)} pages, entries " + ", ".join(f"{text} {page}" for _, text, page in entries))
            for problem in problems:
                print("  " + problem)
            failed = failed or bool(problems)
    print("FAILED" if failed else "all table of contents numbers match their pages")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
