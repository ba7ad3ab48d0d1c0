"""What the scripts beside this one share to compare our layout with LibreOffice's: the inputs, our
layout from the velmo program, and LibreOffice's PDFs.

soffice converts each DOCX once; its PDF is kept in a cache folder under the file's SHA-256, so any
script asking for the same file later, or another script, reuses it.
"""

import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED = os.path.join(os.path.dirname(ROOT), "shared")
# The cache the comparison scripts share unless told otherwise.
DEFAULT_CACHE = os.path.join(ROOT, "build", "layout-agreement-cache")
DEFAULT_VELMO = os.path.join(ROOT, "build", "bin", "velmo")
SOFFICE_SECONDS_PER_FILE = 120
VELMO_SECONDS = 300
# The exit status when a program the comparison needs is missing (what ctest counts as skipped).
SKIPPED = 77


def require_programs(*programs):
    """Exits with SKIPPED when one of the programs is not installed."""
    for program in programs:
        if shutil.which(program) is None:
            print(f"{program} is not installed (scripts/install-deps.sh installs it)", file=sys.stderr)
            sys.exit(SKIPPED)


def require_inputs(paths):
    """Exits with SKIPPED when one of the input files is absent."""
    missing = [path for path in paths if not os.path.exists(path)]
    if missing:
        print(f"not found: {', '.join(missing)} (the shared corpus is absent?)", file=sys.stderr)
        sys.exit(SKIPPED)


def selected_inputs(files, limit, default_inputs):
    """The files named, else the default ones, the first `limit` of them; exits with SKIPPED when one
    is absent and with a message when none is left."""
    inputs = files or default_inputs()
    require_inputs(inputs)
    if limit is not None:
        inputs = inputs[:limit]
    if not inputs:
        sys.exit("no input files")
    return inputs


def require_velmo(velmo):
    """Exits with a message when the velmo program has not been built."""
    if not os.access(velmo, os.X_OK):
        sys.exit(f"no velmo program at {velmo}: build it first (scripts/build.sh --target velmo)")


def corpus_docx_files():
    """The shared corpus's DOCX files, sorted."""
    found = []
    for folder, _, names in os.walk(os.path.join(SHARED, "corpus")):
        found.extend(os.path.join(folder, name) for name in names if name.lower().endswith(".docx"))
    return sorted(found)


def display_name(path):
    """The path relative to the shared folder when it lies there, else as given."""
    absolute = os.path.abspath(path)
    if absolute.startswith(SHARED + os.sep):
        return os.path.relpath(absolute, SHARED)
    return path


# ---------------------------------------------------------------------------------------------
# Our side


def run_velmo(velmo, *arguments):
    """Runs the velmo program and gives its standard output; raises RuntimeError when it fails."""
    result = subprocess.run([velmo, *arguments], capture_output=True, timeout=VELMO_SECONDS, check=False)
    if result.returncode != 0:
        message = result.stderr.decode("utf-8", "replace").strip().splitlines()
        raise RuntimeError(f"velmo {arguments[0]} failed ({result.returncode}): {message[-1] if message else ''}")
    return result.stdout


def velmo_layout(velmo, path):
    """Our layout of the file as `velmo layout --json` writes it."""
    return json.loads(run_velmo(velmo, "layout", path, "--json"))


# ---------------------------------------------------------------------------------------------
# LibreOffice's side


def file_hash(path):
    digest = hashlib.sha256()
    with open(path, "rb") as stream:
        for chunk in iter(lambda: stream.read(1 << 20), b""):
            digest.update(chunk)
    return digest.hexdigest()


def run_soffice(inputs, outdir, profile, timeout):
    command = ["soffice", "--headless", "--norestore", f"-env:UserInstallation=file://{profile}",
               "--convert-to", "pdf", "--outdir", outdir] + inputs
    try:
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout,
                       check=False)
    except subprocess.TimeoutExpired:
        pass


def libreoffice_pdfs(paths, cache):
    """Maps each input to LibreOffice's PDF of it (None where it makes none), converting those not
    cached yet: one soffice run for all of them, then one run each for any that run did not produce.
    A file LibreOffice cannot convert leaves HASH.failed in the cache and is not tried again."""
    os.makedirs(cache, exist_ok=True)
    profile = os.path.join(os.path.abspath(cache), "profile")
    stems = {path: os.path.join(cache, file_hash(path)) for path in paths}
    missing = sorted({stem for stem in stems.values()
                      if not os.path.isfile(stem + ".pdf") and not os.path.isfile(stem + ".failed")})
    if missing:
        print(f"LibreOffice converts {len(missing)} file(s) to PDF...", file=sys.stderr)
        sources = {stem: path for path, stem in stems.items()}
        with tempfile.TemporaryDirectory() as staging:
            staged = []
            for stem in missing:
                copy = os.path.join(staging, os.path.basename(stem) + ".docx")
                shutil.copyfile(sources[stem], copy)
                staged.append(copy)
            run_soffice(staged, cache, profile, SOFFICE_SECONDS_PER_FILE * len(staged))
            for stem, copy in zip(missing, staged):
                if not os.path.isfile(stem + ".pdf"):
                    run_soffice([copy], cache, profile, SOFFICE_SECONDS_PER_FILE)
                if not os.path.isfile(stem + ".pdf"):
                    open(stem + ".failed", "w").close()
    return {path: stem + ".pdf" if os.path.isfile(stem + ".pdf") else None for path, stem in stems.items()}
