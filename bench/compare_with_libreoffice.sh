#!/usr/bin/env bash
# Times velmo against LibreOffice on the same file in one run, for two jobs: `velmo convert FILE out.txt`
# against `soffice --headless --convert-to txt`, and `velmo pdf FILE out.pdf` against
# `soffice --headless --convert-to pdf`. Prints for each the best of three wall-clock runs, the peak
# resident memory of that run (GNU time), the page counts of the PDFs, and velmo's time as a ratio of
# LibreOffice's.
# Usage: bench/compare_with_libreoffice.sh [FILE]   (default: the shared 1000-page DOCX)
set -euo pipefail
cd "$(dirname "$0")/.."
file=${1:-../shared/bench-docs/doc-1000p.docx}
velmo=build/bin/velmo
[ -f "$file" ] || { echo "no $file"; exit 0; }
[ -x "$velmo" ] || { echo "build first: $velmo is missing"; exit 1; }
command -v soffice >/dev/null || { echo "LibreOffice (soffice) is not installed"; exit 0; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is not installed: scripts/install-deps.sh installs it"; exit 0; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Prints "SECONDS KILOBYTES" of the best of three runs of the command; stops the script when it fails.
best_of_three() {
  local best="" memory=""
  for _ in 1 2 3; do
    if ! /usr/bin/time -f "%e %M" -o "$scratch/time" "$@" >"$scratch/output" 2>&1; then
      echo "failed: $*" >&2
      tail -n 5 "$scratch/output" >&2
      exit 1
    fi
    read -r seconds kilobytes < "$scratch/time"
    if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; memory=$kilobytes; fi
  done
  echo "$best $memory"
}

# ", N pages" for a PDF when pdfinfo is there to count them.
pages() {
  command -v pdfinfo >/dev/null || return 0
  pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {printf ", %d pages", $2}'
}

# compare JOB OUTPUT_EXTENSION VELMO_ARGUMENTS...: times velmo with the arguments (OUT stands for its
# output file) against soffice converting the file to the extension, and prints both and the ratio.
compare() {
  local job=$1 extension=$2
  shift 2
  local arguments=() argument
  for argument in "$@"; do
    [ "$argument" = OUT ] && argument=$scratch/velmo.$extension
    arguments+=("$argument")
  done
  local ours our_memory theirs their_memory our_pages="" their_pages=""
  read -r ours our_memory < <(best_of_three "$velmo" "${arguments[@]}")
  read -r theirs their_memory < <(best_of_three soffice --headless \
    "-env:UserInstallation=file://$scratch/profile" --convert-to "$extension" --outdir "$scratch" "$file")
  if [ "$extension" = pdf ]; then
    our_pages=$(pages "$scratch/velmo.pdf")
    their_pages=$(pages "$scratch/$(basename "${file%.*}").pdf")
  fi
  echo "$job"
  echo "  velmo:     ${ours} s, peak ${our_memory} kB resident$our_pages"
  echo "  soffice:   ${theirs} s, peak ${their_memory} kB resident$their_pages (includes its start-up)"
  awk "BEGIN{printf \"  ratio:     velmo takes %.3f of soffice's time, %.3f of its memory\n\", \
    $ours / $theirs, $our_memory / $their_memory}"
}

echo "file: $file"
compare "text (velmo convert FILE out.txt against soffice --convert-to txt)" txt convert "$file" OUT
compare "PDF (velmo pdf FILE out.pdf against soffice --convert-to pdf)" pdf pdf "$file" OUT
