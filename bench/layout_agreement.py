#!/usr/bin/env python3
"""Measures how often our line breaks agree with LibreOffice's on real documents.

For each DOCX, LibreOffice converts it to PDF (cached by file hash) and `pdftotext -bbox-layout` gives
its lines; `velmo layout IN --json` gives our rows. Both are the same text, so the two word streams are
aligned word by word (a header, footer or table line present on one side only does not shift the rest).
A row of a left-aligned or justified paragraph outside tables agrees when the word that ends it also
ends one of LibreOffice's lines. Paragraph-final rows agree almost by construction, so the figures are
given with and without them. Disagreeing rows are counted as: "unmat." (the row's last word is not in
LibreOffice's text), "earlier" and "later" (the row ends before or after LibreOffice's line where the
row before it agreed) and "after" (rows that follow a disagreeing row of their paragraph).

Run from the checkout after building velmo (scripts/build.sh --target velmo); needs soffice and
pdftotext (poppler-utils), and the metric-compatible fonts (Carlito, Caladea, Liberation) on both sides:
  bench/layout_agreement.py                     doc-100p.docx and the shared corpus DOCX made by Word
  bench/layout_agreement.py --limit 10 --details 20
  bench/layout_agreement.py --files a.docx b.docx --velmo build/bin/velmo --cache /tmp/lo-cache
  bench/layout_agreement.py --self-check --files a.docx
--self-check compares LibreOffice with rows made of its own lines (every fifth line left out): they
must agree fully, and when the last word of some rows moves on to the next row exactly those rows must
disagree; the exit status is 1 otherwise. Without soffice or pdftotext the exit status is 77.
LibreOffice's first run over the corpus takes minutes; later runs reuse the cached PDFs.
"""

import argparse
import bisect
import collections
import difflib
import os
import re
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ElementTree
import zipfile
from dataclasses import dataclass, field

from layout_comparison import (DEFAULT_CACHE, DEFAULT_VELMO, SHARED, corpus_docx_files, display_name, libreoffice_pdfs,
                               require_programs, require_velmo, selected_inputs, velmo_layout)

COMPARED_ALIGNMENTS = ("left", "justify")
XHTML = "{http://www.w3.org/1999/xhtml}"


@dataclass
class Line:
    """One line of text on one side: its words and where it came from."""
    page: int
    words: list
    compared: bool = True
    final: bool = False
    paragraph: int = -1


@dataclass
class Figures:
    """Counts of compared lines, all of them and without paragraph-final ones, and of the ways ours
    disagree: a last word LibreOffice does not have, a row that ends earlier or later where the row
    before it agreed, and a row that follows a disagreeing row of its paragraph."""
    lines: int = 0
    agreeing: int = 0
    inner_lines: int = 0
    inner_agreeing: int = 0
    unmatched: int = 0
    earlier: int = 0
    later: int = 0
    following: int = 0

    def add(self, other):
        for name in vars(self):
            setattr(self, name, getattr(self, name) + getattr(other, name))


@dataclass
class Disagreement:
    ours: Line
    theirs: Line
    reason: str
    following: bool


@dataclass
class Comparison:
    figures: Figures = field(default_factory=Figures)
    disagreements: list = field(default_factory=list)


# ---------------------------------------------------------------------------------------------
# Inputs


def made_by_word(path):
    """True when docProps/app.xml names the word processor the DOCX format comes from."""
    try:
        with zipfile.ZipFile(path) as package:
            application = package.read("docProps/app.xml").decode("utf-8", "replace")
    except (KeyError, OSError, zipfile.BadZipFile):
        return False
    match = re.search(r"<(?:\w+:)?Application>([^<]*)<", application)
    return bool(match) and "Microsoft Office Word" in match.group(1)


def default_inputs():
    inputs = []
    benchmark = os.path.join(SHARED, "bench-docs", "doc-100p.docx")
    if os.path.isfile(benchmark):
        inputs.append(benchmark)
    return inputs + [path for path in corpus_docx_files() if made_by_word(path)]


# ---------------------------------------------------------------------------------------------
# LibreOffice's side


@dataclass
class Piece:
    """A line as pdftotext gives it, with its box in points; a printed line may be cut into several."""
    words: list
    left: float
    top: float
    bottom: float
    final: bool

    def shares_line_with(self, other):
        """True when the two overlap vertically by at least half the lower one's height."""
        overlap = min(self.bottom, other.bottom) - max(self.top, other.top)
        return overlap >= 0.5 * min(self.bottom - self.top, other.bottom - other.top)


def pieces(page):
    """The page's lines as pdftotext finds them; the last line of each of its blocks is final."""
    found = []
    for block in page.iter(XHTML + "block"):
        block_lines = []
        for line in block.iter(XHTML + "line"):
            words = [word.text for word in line.iter(XHTML + "word") if word.text]
            if words:
                block_lines.append(Piece(words, float(line.get("xMin")), float(line.get("yMin")),
                                         float(line.get("yMax")), final=False))
        if block_lines:
            block_lines[-1].final = True
        found.extend(block_lines)
    return found


def printed_lines(page):
    """The page's printed lines from top to bottom, each the pieces on it from left to right.
    pdftotext's own reading order puts a list marker, a stretch of code or a tab's text in blocks of
    their own, read out of order; the price of the picture's order is that the columns of a page set
    in columns (rare in the corpus) come interleaved."""
    lines = []
    for piece in sorted(pieces(page), key=lambda piece: (piece.top + piece.bottom, piece.left)):
        if lines and piece.shares_line_with(lines[-1][-1]):
            lines[-1].append(piece)
        else:
            lines.append([piece])
    printed = []
    for line in lines:
        line.sort(key=lambda piece: piece.left)
        printed.append(([word for piece in line for word in piece.words], line[-1].final))
    return printed


def libreoffice_lines(pdf):
    """LibreOffice's printed lines in reading order, from pdftotext's word boxes."""
    output = subprocess.run(["pdftotext", "-bbox-layout", "-enc", "UTF-8", pdf, "-"],
                            capture_output=True, check=True).stdout
    root = ElementTree.fromstring(output)
    lines = []
    for page_number, page in enumerate(root.iter(XHTML + "page"), start=1):
        lines.extend(Line(page=page_number, words=words, final=final) for words, final in printed_lines(page))
    return lines


# ---------------------------------------------------------------------------------------------
# Our side


def rows_from_layout(layout):
    """Our rows in order, each marked whether it takes part in the comparison."""
    rows = []
    for page_number, page in enumerate(layout.get("pages", []), start=1):
        for row in page.get("rows", []):
            compared = row.get("alignment") in COMPARED_ALIGNMENTS and not row.get("inTable", False)
            # A numbering marker is a box of its own, outside the row's text; LibreOffice prints it.
            markers = [box.get("text", "") for box in row.get("boxes", [])
                       if box.get("kind", "").startswith("NumberingList")]
            words = " ".join(markers + [row.get("text", "")]).split()
            rows.append(Line(page=page_number, words=words, compared=compared,
                             final=bool(row.get("lastRow", False)), paragraph=row.get("paragraph", -1)))
    return rows


def layout_from_lines(lines, move_words=False):
    """A layout in the shape `velmo layout --json` writes, made of LibreOffice's own lines (each of
    its blocks a paragraph), every fifth line left out as a header, footer or table line missing on
    one side would be. With move_words, the last word of every third kept row that is not
    paragraph-final moves to the front of the next row (where both it and the rest of the row have
    something to compare). Gives the layout and how many rows changed."""
    pages, rows = [], []
    paragraph, first = 0, True
    for index, line in enumerate(lines):
        while len(pages) < line.page:
            pages.append({"width": 12240, "height": 15840, "rows": []})
        if index % 5 != 4:
            row = {"paragraph": paragraph, "alignment": "justify" if paragraph % 2 else "left",
                   "inTable": False, "firstRow": first, "lastRow": line.final, "words": list(line.words)}
            pages[line.page - 1]["rows"].append(row)
            rows.append(row)
        paragraph, first = (paragraph + 1, True) if line.final else (paragraph, False)
    moved = 0
    for index, row in enumerate(rows[:-1]):
        words = row["words"]
        if (move_words and index % 3 == 0 and not row["lastRow"] and word_tokens(words[-1])
                and any(map(word_tokens, words[:-1]))):
            rows[index + 1]["words"].insert(0, row["words"].pop())
            moved += 1
    for row in rows:
        row["text"] = " ".join(row.pop("words"))
    return {"unitsPerInch": 1440, "pages": pages}, moved


# ---------------------------------------------------------------------------------------------
# Comparison

TOKEN = re.compile(r"\w+|[^\w\s]")
# Unmatched stretches longer than this (in characters, on each side) are not aligned letter by letter.
CHARACTER_ALIGNMENT_LIMIT = 2000
# Equal runs shorter than this (in words) between differences are aligned again, word by word, as
# long as the stretch's table of words against words has at most this many cells.
SHORT_MATCH = 8
# How many times the stretches between words unique to both sides are anchored again on their own.
ANCHOR_DEPTH = 6
COMMON_SUBSEQUENCE_LIMIT = 1_000_000


def word_tokens(word):
    """What is compared of a printed word: its runs of letters and digits and each other character
    on its own (pdftotext cuts "records)." where the font changes, our rows at spaces only), with
    ligatures split, case folded and invisible characters (soft hyphens, controls, object marks and
    private-use symbol codes) left out."""
    text = "".join(character for character in unicodedata.normalize("NFKC", word).casefold()
                   if unicodedata.category(character)[0] != "C" and character != "\ufffc")
    return TOKEN.findall(text)


@dataclass
class WordStream:
    """All words of a list of lines in order (as tokens), each line's range of token indices, and the
    indices of the tokens that start and end a line."""
    words: list
    lines: list
    starts: set
    ends: set


def word_stream(lines):
    words, ranges = [], []
    for line in lines:
        first = len(words)
        words.extend(token for word in line.words for token in word_tokens(word))
        ranges.append(range(first, len(words)))
    return WordStream(words, ranges, {r[0] for r in ranges if r}, {r[-1] for r in ranges if r})


def unique_anchors(ours, theirs):
    """Pairs of indices of the words found exactly once on each side, the longest run of them in the
    same order on both (so a passage the document repeats cannot pair with the wrong copy)."""
    our_counts, their_counts = collections.Counter(ours), collections.Counter(theirs)
    their_index = {word: index for index, word in enumerate(theirs) if their_counts[word] == 1}
    candidates = [(index, their_index[word]) for index, word in enumerate(ours)
                  if our_counts[word] == 1 and word in their_index]
    # Longest increasing subsequence of their indices, by patience sorting.
    tails, tail_positions, previous = [], [], [None] * len(candidates)
    for position, (_, their) in enumerate(candidates):
        pile = bisect.bisect_left(tails, their)
        previous[position] = tail_positions[pile - 1] if pile else None
        if pile == len(tails):
            tails.append(their)
            tail_positions.append(position)
        else:
            tails[pile], tail_positions[pile] = their, position
    anchors, position = [], tail_positions[-1] if tail_positions else None
    while position is not None:
        anchors.append(candidates[position])
        position = previous[position]
    return anchors[::-1]


def matching_operations(ours, theirs, depth=0):
    """Opcodes in SequenceMatcher's form: anchored on the words unique to both sides, the stretches
    between anchors the same way in turn (words unique there); where none are, a longest common
    subsequence, or for long stretches SequenceMatcher's opcodes."""
    anchors = unique_anchors(ours, theirs) if depth < ANCHOR_DEPTH else []
    if not anchors and len(ours) * len(theirs) <= COMMON_SUBSEQUENCE_LIMIT:
        return operations_from_pairs(common_subsequence(ours, theirs), len(ours), len(theirs))
    if not anchors:
        matcher = difflib.SequenceMatcher(None, ours, theirs, autojunk=False)
        return [list(operation) for operation in matcher.get_opcodes()]
    operations, our_start, their_start = [], 0, 0
    for our_anchor, their_anchor in anchors + [(len(ours), len(theirs))]:
        for tag, our_first, our_stop, their_first, their_stop in matching_operations(
                ours[our_start:our_anchor], theirs[their_start:their_anchor], depth + 1):
            operations.append([tag, our_start + our_first, our_start + our_stop,
                               their_start + their_first, their_start + their_stop])
        if our_anchor < len(ours):
            operations.append(["equal", our_anchor, our_anchor + 1, their_anchor, their_anchor + 1])
        our_start, their_start = our_anchor + 1, their_anchor + 1
    return merge_operations(operations)


def merge_operations(operations):
    """Joins neighbouring opcodes of one kind: equal with equal, differences into one difference."""
    merged = []
    for operation in operations:
        if operation[1] == operation[2] and operation[3] == operation[4]:
            continue
        if merged and (merged[-1][0] == "equal") == (operation[0] == "equal"):
            last = merged[-1]
            last[2], last[4] = operation[2], operation[4]
            if last[0] != "equal":
                last[0] = "replace" if last[1] < last[2] and last[3] < last[4] else last[0]
        else:
            merged.append(list(operation))
    return merged


def realign_short_matches(operations, ours, theirs):
    """SequenceMatcher takes the longest equal stretch first, which among short repeated words (table
    cells, numbers) can pair a word with the wrong copy and leave the rest unmatched. Stretches of
    differences separated only by short equal runs are aligned again as a longest common subsequence."""
    result, index = [], 0
    while index < len(operations):
        stop = index
        if operations[index][0] != "equal":
            while (stop + 2 < len(operations) and operations[stop + 1][2] - operations[stop + 1][1] < SHORT_MATCH
                   and operations[stop + 2][0] != "equal"):
                stop += 2
        first, last = operations[index], operations[stop]
        cells = (last[2] - first[1]) * (last[4] - first[3])
        # Words missing on one side only (all inserts or all deletes) are already paired at best.
        one_sided = len({operation[0] for operation in operations[index:stop + 1:2]}) == 1 and first[0] != "replace"
        if one_sided or cells > COMMON_SUBSEQUENCE_LIMIT:
            result.extend(operations[index:stop + 1])
        else:
            pairs = common_subsequence(ours[first[1]:last[2]], theirs[first[3]:last[4]])
            for operation in operations_from_pairs(pairs, last[2] - first[1], last[4] - first[3]):
                result.append([operation[0], operation[1] + first[1], operation[2] + first[1],
                               operation[3] + first[3], operation[4] + first[3]])
        index = stop + 1
    return result


def common_subsequence(ours, theirs):
    """The pairs of indices of a longest common subsequence, and among those one that leaves the
    fewest separate stretches unpaired (a missing line is one stretch, not words picked here and there)."""
    rows, columns = len(ours) + 1, len(theirs) + 1
    unreachable = -(1 << 60)
    pair_score = rows + columns  # one more pair outweighs any number of stretches
    # Best score of aligning ours[i:] with theirs[j:] after a pair, in our stretch, in their stretch.
    after_pair = [[0] * columns for _ in range(rows)]
    in_ours = [[0] * columns for _ in range(rows)]
    in_theirs = [[0] * columns for _ in range(rows)]
    for i in range(rows - 1, -1, -1):
        for j in range(columns - 1, -1, -1):
            if i == rows - 1 and j == columns - 1:
                continue
            pair = (pair_score + after_pair[i + 1][j + 1] if i < rows - 1 and j < columns - 1
                    and ours[i] == theirs[j] else unreachable)
            skip_ours = in_ours[i + 1][j] if i < rows - 1 else unreachable
            skip_theirs = in_theirs[i][j + 1] if j < columns - 1 else unreachable
            after_pair[i][j] = max(pair, skip_ours - 1, skip_theirs - 1)
            in_ours[i][j] = max(pair, skip_ours, skip_theirs - 1)
            in_theirs[i][j] = max(pair, skip_ours - 1, skip_theirs)
    pairs, i, j, table = [], 0, 0, after_pair
    while i < rows - 1 and j < columns - 1:
        score = table[i][j]
        if ours[i] == theirs[j] and score == pair_score + after_pair[i + 1][j + 1]:
            pairs.append((i, j))
            i, j, table = i + 1, j + 1, after_pair
        elif score == in_ours[i + 1][j] - (table is not in_ours):
            i, table = i + 1, in_ours
        else:
            j, table = j + 1, in_theirs
    return pairs


def operations_from_pairs(pairs, our_stop, their_stop):
    """Opcodes in SequenceMatcher's form from increasing matched pairs of indices."""
    operations, i, j = [], 0, 0
    for our_index, their_index in pairs + [(our_stop, their_stop)]:
        if (our_index, their_index) != (i, j):
            tag = "replace" if our_index > i and their_index > j else "delete" if our_index > i else "insert"
            operations.append([tag, i, our_index, j, their_index])
        if our_index < our_stop:
            if operations and operations[-1][0] == "equal":
                operations[-1][2] += 1
                operations[-1][4] += 1
            else:
                operations.append(["equal", our_index, our_index + 1, their_index, their_index + 1])
        i, j = our_index + 1, their_index + 1
    return operations


def join_split_gaps(operations, ours, theirs):
    """Joins two stretches missing on one side that a few equal words split, where those words can
    pair with copies of them at the far end of the stretches instead ("x y" missing from "x y x" is one
    stretch, not "x" and "y" around a pairing of the middle "x"). Gives the joined opcodes."""
    index = 1
    while index + 1 < len(operations):
        gap, between, later = operations[index - 1:index + 2]
        if gap[0] not in ("insert", "delete") or later[0] != gap[0] or between[0] != "equal":
            index += 1
            continue
        words, side = (theirs, 3) if gap[0] == "insert" else (ours, 1)
        length = between[2] - between[1]
        missing = words[gap[side]:later[side + 1]]
        equal = words[between[side]:between[side + 1]]
        if missing[-length:] == equal:  # the equal words pair with the end of the later stretch
            gap_end = later[side + 1] - length
            pairing = ["equal", between[1], between[2], between[3], between[4]]
            pairing[side], pairing[side + 1] = gap_end, later[side + 1]
            joined = list(gap)
            joined[side + 1] = gap_end
            operations[index - 1:index + 2] = [joined, pairing]
        elif missing[:length] == equal:  # they pair with the start of the first stretch
            pairing = ["equal", between[1], between[2], between[3], between[4]]
            pairing[side], pairing[side + 1] = gap[side], gap[side] + length
            joined = list(later)
            joined[side] = gap[side] + length
            operations[index - 1:index + 2] = [pairing, joined]
        else:
            index += 1
            continue
        operations[:] = merge_operations(operations)
        index = max(1, index - 2)
    return operations


def slide_gaps(operations, ours, theirs):
    """Words present on one side only can often sit at more than one place among equal words (taking
    "b a" out of "a b a" leaves "a" either way). Moves each such stretch to where it covers whole lines
    of the side that has it, as a header, footer or table line missing on the other side does."""
    for index in range(1, len(operations) - 1):
        before, gap, after = operations[index - 1:index + 2]
        if gap[0] not in ("insert", "delete") or before[0] != "equal" or after[0] != "equal":
            continue
        side, first, stop = (theirs, gap[3], gap[4]) if gap[0] == "insert" else (ours, gap[1], gap[2])
        shifts = [0]
        while -shifts[-1] < before[2] - before[1] and side.words[first + shifts[-1] - 1] == side.words[stop + shifts[-1] - 1]:
            shifts.append(shifts[-1] - 1)
        shifts.append(0)
        while shifts[-1] < after[2] - after[1] and side.words[first + shifts[-1]] == side.words[stop + shifts[-1]]:
            shifts.append(shifts[-1] + 1)
        shift = max(shifts, key=lambda shift: ((first + shift in side.starts) + (stop + shift - 1 in side.ends),
                                               -abs(shift)))
        before[2] += shift
        before[4] += shift
        for position in range(1, 5):
            gap[position] += shift
        after[1] += shift
        after[3] += shift


def align_letters(ours, theirs):
    """Aligns two stretches of words the word-by-word alignment could not pair, letter by letter, so
    that a word cut in two on one side ("true," against "true" ","), still lines up. Maps the index of
    each of our words whose last letter has a counterpart to (their word, whether that letter ends it)."""
    our_text, their_text = "".join(ours), "".join(theirs)
    if max(len(our_text), len(their_text)) > CHARACTER_ALIGNMENT_LIMIT:
        return {}
    owner = []
    for index, word in enumerate(theirs):
        owner.extend((index, offset == len(word) - 1) for offset in range(len(word)))
    letters = {}
    for block in difflib.SequenceMatcher(None, our_text, their_text, autojunk=False).get_matching_blocks():
        for offset in range(block.size):
            letters[block.a + offset] = block.b + offset
    mapping, last_letter = {}, -1
    for index, word in enumerate(ours):
        last_letter += len(word)
        if last_letter in letters:
            mapping[index] = owner[letters[last_letter]]
    return mapping


def align(ours, theirs):
    """Maps the index of each of our words that has a counterpart in theirs to (their word, whether
    our word's end is that word's end)."""
    operations = realign_short_matches(matching_operations(ours.words, theirs.words), ours.words, theirs.words)
    join_split_gaps(operations, ours.words, theirs.words)
    slide_gaps(operations, ours, theirs)
    mapping = {}
    for tag, our_first, our_stop, their_first, their_stop in operations:
        if tag == "equal":
            for offset in range(our_stop - our_first):
                mapping[our_first + offset] = (their_first + offset, True)
        elif tag == "replace":
            pairs = align_letters(ours.words[our_first:our_stop], theirs.words[their_first:their_stop])
            for index, (their_index, at_end) in pairs.items():
                mapping[our_first + index] = (their_first + their_index, at_end)
    return mapping


def compare(our_lines, their_lines):
    ours, theirs = word_stream(our_lines), word_stream(their_lines)
    line_of_word = [index for index, words in enumerate(theirs.lines) for _ in words]
    mapping = align(ours, theirs)

    comparison = Comparison()
    figures = comparison.figures
    previous_paragraph, previous_agreed = None, True
    for line, words in zip(our_lines, ours.lines):
        if not line.compared or not words:
            continue
        figures.lines += 1
        figures.inner_lines += not line.final
        their_end, at_word_end = mapping.get(words[-1], (None, False))
        following = line.paragraph == previous_paragraph and not previous_agreed
        previous_paragraph, previous_agreed = line.paragraph, at_word_end and their_end in theirs.ends
        if previous_agreed:
            figures.agreeing += 1
            figures.inner_agreeing += not line.final
            continue
        if their_end is None:
            figures.unmatched += 1
            found = [mapping[index][0] for index in words if index in mapping]
            their_line = their_lines[line_of_word[found[-1]]] if found else Line(page=0, words=[])
            reason = "its last word is not in LibreOffice's text"
        else:
            their_line = their_lines[line_of_word[their_end]]
            their_words = theirs.lines[line_of_word[their_end]]
            # Our row holds more words than their line up to our end only when it started a line earlier.
            words_up_to_end = their_end - their_words[0] + 1
            if len(words) <= words_up_to_end:
                rest = " ".join(theirs.words[their_end + at_word_end:their_words[-1] + 1])
                reason = f"ours ends earlier; LibreOffice's line goes on with: {rest}"
                figures.earlier += not following
            else:
                carried = " ".join(theirs.words[their_words[0]:their_end + 1])
                reason = f"ours ends later; LibreOffice carries to its next line: {carried}"
                figures.later += not following
            figures.following += following
        comparison.disagreements.append(Disagreement(ours=line, theirs=their_line, reason=reason, following=following))
    return comparison


# ---------------------------------------------------------------------------------------------
# Report


def percent(part, whole):
    return f"{100.0 * part / whole:6.2f}%" if whole else "     - "


def figures_row(name, figures):
    return (f"{figures.lines:7d} {figures.agreeing:7d} {percent(figures.agreeing, figures.lines)}  "
            f"{figures.inner_lines:7d} {figures.inner_agreeing:7d} "
            f"{percent(figures.inner_agreeing, figures.inner_lines)}  {figures.unmatched:6d} "
            f"{figures.earlier:7d} {figures.later:6d} {figures.following:6d}  {name}")


HEADER = """\
     all compared rows    without paragraph-final     where ours disagree
  rows   agree       %     rows   agree       %    unmat. earlier later  after  file"""


def print_details(name, disagreements, count):
    """Prints the first disagreements that do not just follow one in the row before."""
    for item in [item for item in disagreements if not item.following][:count]:
        print(f"  {name}: {item.reason}")
        print(f"    ours   p{item.ours.page}: {' '.join(item.ours.words)}")
        print(f"    theirs p{item.theirs.page}: {' '.join(item.theirs.words)}")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--files", nargs="+", help="DOCX files to compare (default: doc-100p.docx and "
                        "the shared corpus DOCX files made by Word)")
    parser.add_argument("--limit", type=int, help="compare only the first N files")
    parser.add_argument("--velmo", default=DEFAULT_VELMO,
                        help="the velmo program (default: build/bin/velmo of this checkout)")
    parser.add_argument("--cache", default=DEFAULT_CACHE,
                        help="folder for LibreOffice's PDFs, kept between runs")
    parser.add_argument("--details", type=int, default=0, metavar="N",
                        help="print the first N disagreements of each file (not counting rows that "
                        "follow a disagreeing row of their paragraph)")
    parser.add_argument("--self-check", action="store_true",
                        help="compare LibreOffice's lines with rows made of them: as they are (must "
                        "agree 100%%) and with words moved (exactly those rows must disagree)")
    return parser.parse_args()


def self_check(name, theirs, details):
    """Compares LibreOffice's lines with rows made of them, as they are and with words moved.
    Returns the figures of the first and whether both came out as they must."""
    plain = compare(rows_from_layout(layout_from_lines(theirs)[0]), theirs)
    layout, moved = layout_from_lines(theirs, move_words=True)
    shifted = compare(rows_from_layout(layout), theirs).figures
    print(figures_row(name, plain.figures))
    print(figures_row(f"{name} (last word of {moved} rows moved on)", shifted), flush=True)
    print_details(name, plain.disagreements, details)
    sound = (plain.figures.agreeing == plain.figures.lines
             and shifted.lines - shifted.agreeing == moved == shifted.earlier)
    if not sound:
        print(f"  self-check failed: {name}")
    return plain.figures, sound


def main():
    arguments = parse_arguments()
    require_programs("soffice", "pdftotext")
    if not arguments.self_check:
        require_velmo(arguments.velmo)
    inputs = selected_inputs(arguments.files, arguments.limit, default_inputs)

    pdfs = libreoffice_pdfs(inputs, arguments.cache)
    print("our rows:", "LibreOffice's own lines (self-check)" if arguments.self_check else arguments.velmo)
    print(HEADER)
    total = Figures()
    failures = without_pdf = 0
    for path in inputs:
        name = display_name(path)
        if pdfs[path] is None:
            print(f"  LibreOffice made no PDF (a .failed file in the cache keeps it from trying again): {name}")
            without_pdf += 1
            continue
        try:
            theirs = libreoffice_lines(pdfs[path])
            if arguments.self_check:
                figures, sound = self_check(name, theirs, arguments.details)
                failures += not sound
            else:
                comparison = compare(rows_from_layout(velmo_layout(arguments.velmo, path)), theirs)
                figures = comparison.figures
                print(figures_row(name, figures), flush=True)
                print_details(name, comparison.disagreements, arguments.details)
        except (RuntimeError, subprocess.SubprocessError, ValueError, ElementTree.ParseError) as error:
            print(f"  {error}: {name}")
            failures += 1
            continue
        total.add(figures)
    compared = len(inputs) - failures - without_pdf
    print(figures_row(f"TOTAL ({compared} file(s); {failures} failed, {without_pdf} without a PDF)", total))
    if arguments.self_check and (failures or total.lines == 0):
        sys.exit(1)


if __name__ == "__main__":
    main()
