"""Writes generated files, or with check only reports which differ: shared by the generators."""
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def write_or_check(files, check):
    """files maps a path to its text. Returns the exit status: 1 when checking finds one stale."""
    stale = [p for p, text in files.items() if not p.is_file() or p.read_text() != text]
    if check:
        for path in stale:
            print(f"out of date: {path.relative_to(ROOT)}")
        return 1 if stale else 0
    for path in stale:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(files[path])
    print(f"{len(stale)} of {len(files)} files written")
    return 0
