"""Writes generated files, or with check only reports which differ, and numbers the objects of
a generated file: shared by the generators."""
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def write_or_check(files, check):
    """files maps a path to its text, or to bytes for a binary file. Returns the exit status: 1
    when checking finds one stale."""
    def current(path, content):
        return path.read_bytes() if isinstance(content, bytes) else path.read_text()
    stale = [p for p, content in files.items() if not p.is_file() or current(p, content) != content]
    if check:
        for path in stale:
            print(f"out of date: {path.relative_to(ROOT)}")
        return 1 if stale else 0
    for path in stale:
        path.parent.mkdir(parents=True, exist_ok=True)
        content = files[path]
        if isinstance(content, bytes):
            path.write_bytes(content)
        else:
            path.write_text(content)
    print(f"{len(stale)} of {len(files)} files written")
    return 0


class Ids:
    """The file ids of one generated file, from 1 on."""
    def __init__(self):
        self.next = 1

    def __call__(self):
        self.next += 1
        return self.next - 1
