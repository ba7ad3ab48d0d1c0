#!/usr/bin/env python3
"""Compares our page counts with LibreOffice's on real documents.

LibreOffice converts each DOCX to PDF (cached by file hash) and `pdfinfo` gives its page count; ours
is the number of pages `velmo layout IN --json` lays out, or with --pdf the page count of the PDF
`velmo pdf IN OUT.pdf` writes (slower, as it also draws the pages; the two must be the same). Prints
a row per file (ours, LibreOffice's, whether they are equal, and our difference in percent of
LibreOffice's count) and the totals: the files with equal counts (all, and those LibreOffice lays
out on more than one page), whether doc-100p.docx is equal and whether doc-1000p.docx is within 1%.

Run from the checkout after building velmo (scripts/build.sh --target velmo); needs soffice and
pdfinfo (poppler-utils), and the metric-compatible fonts (Carlito, Caladea, Liberation) on both sides:
  bench/page_count_agreement.py                 doc-100p.docx, doc-1000p.docx and the shared corpus DOCX
  bench/page_count_agreement.py --limit 10 --pdf
  bench/page_count_agreement.py --files a.docx b.docx --velmo build/bin/velmo --cache /tmp/lo-cache
Without soffice, pdfinfo or the shared corpus the exit status is 77. LibreOffice's first run over the
corpus takes minutes; later runs reuse the cached PDFs (the same cache as bench/layout_agreement.py).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
from dataclasses import dataclass

from layout_comparison import (DEFAULT_CACHE, DEFAULT_VELMO, SHARED, corpus_docx_files, display_name, libreoffice_pdfs,
                               require_programs, require_velmo, run_velmo, selected_inputs, velmo_layout)

BENCHMARK_FILES = ("doc-100p.docx", "doc-1000p.docx")
# How far doc-1000p.docx's page count may be from LibreOffice's, in percent.
LARGE_TOLERANCE = 1.0


def default_inputs():
    return [os.path.join(SHARED, "bench-docs", name) for name in BENCHMARK_FILES] + corpus_docx_files()


def pdf_pages(pdf):
    output = subprocess.run(["pdfinfo", pdf], capture_output=True, check=True).stdout.decode("utf-8", "replace")
    match = re.search(r"^Pages:\s+(\d+)", output, re.MULTILINE)
    if not match:
        raise ValueError(f"pdfinfo gives no page count for {pdf}")
    return int(match.group(1))


def our_pages(velmo, path, through_pdf):
    if not through_pdf:
        return len(velmo_layout(velmo, path).get("pages", []))
    with tempfile.TemporaryDirectory() as scratch:
        pdf = os.path.join(scratch, "out.pdf")
        run_velmo(velmo, "pdf", path, pdf)
        return pdf_pages(pdf)


@dataclass
class Count:
    name: str
    ours: int
    theirs: int

    @property
    def equal(self):
        return self.ours == self.theirs

    @property
    def difference(self):
        """Our count's difference from LibreOffice's, in percent of LibreOffice's."""
        return 100.0 * (self.ours - self.theirs) / self.theirs if self.theirs else float("inf")


HEADER = "   ours  theirs  equal  difference  file"


def count_row(count):
    return (f"{count.ours:7d} {count.theirs:7d}  {'yes' if count.equal else 'no':>5}  "
            f"{count.difference:+9.1f}%  {count.name}")


def benchmark_verdict(counts, name, tolerance):
    """"yes" or "no" for the benchmark file of that name, or "not compared"."""
    found = [count for count in counts if os.path.basename(count.name) == name]
    if not found:
        return "not compared"
    count = found[0]
    within = abs(count.difference) <= tolerance
    return f"{'yes' if within else 'no'} ({count.ours} against {count.theirs})"


def percent(part, whole):
    return f"{100.0 * part / whole:.1f}%" if whole else "-"


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--files", nargs="+", help="DOCX files to compare (default: doc-100p.docx, "
                        "doc-1000p.docx and the shared corpus DOCX files)")
    parser.add_argument("--limit", type=int, help="compare only the first N files")
    parser.add_argument("--velmo", default=DEFAULT_VELMO,
                        help="the velmo program (default: build/bin/velmo of this checkout)")
    parser.add_argument("--cache", default=DEFAULT_CACHE, help="folder for LibreOffice's PDFs, kept between runs")
    parser.add_argument("--pdf", action="store_true",
                        help="count the pages of the PDF velmo writes instead of those of its layout")
    return parser.parse_args()


def main():
    arguments = parse_arguments()
    require_programs("soffice", "pdfinfo")
    require_velmo(arguments.velmo)
    inputs = selected_inputs(arguments.files, arguments.limit, default_inputs)

    pdfs = libreoffice_pdfs(inputs, arguments.cache)
    print("our pages:", f"{arguments.velmo} {'pdf, pdfinfo' if arguments.pdf else 'layout --json'}")
    print(HEADER)
    counts = []
    failures = without_pdf = 0
    for path in inputs:
        name = display_name(path)
        if pdfs[path] is None:
            print(f"  LibreOffice made no PDF (a .failed file in the cache keeps it from trying again): {name}")
            without_pdf += 1
            continue
        try:
            count = Count(name, our_pages(arguments.velmo, path, arguments.pdf), pdf_pages(pdfs[path]))
        except (RuntimeError, subprocess.SubprocessError, ValueError) as error:
            print(f"  {error}: {name}")
            failures += 1
            continue
        counts.append(count)
        print(count_row(count), flush=True)

    equal = sum(count.equal for count in counts)
    # Most corpus files are a page long, where ours can hardly go wrong; these show pagination at work.
    longer = [count for count in counts if count.theirs > 1]
    longer_equal = sum(count.equal for count in longer)
    totals = [
        ("files compared", f"{len(counts)} ({failures} failed, {without_pdf} without a PDF)"),
        ("equal page counts", f"{equal} of {len(counts)} ({percent(equal, len(counts))})"),
        ("of those over a page", f"{longer_equal} of {len(longer)} ({percent(longer_equal, len(longer))})"),
        ("pages in all", f"ours {sum(count.ours for count in counts)}, "
                         f"LibreOffice's {sum(count.theirs for count in counts)}"),
        ("doc-100p equal", benchmark_verdict(counts, BENCHMARK_FILES[0], 0.0)),
        (f"doc-1000p within {LARGE_TOLERANCE:g}%", benchmark_verdict(counts, BENCHMARK_FILES[1], LARGE_TOLERANCE)),
    ]
    for label, value in totals:
        print(f"{label + ':':22}{value}")

if __name__ == "__main__":
    main()
