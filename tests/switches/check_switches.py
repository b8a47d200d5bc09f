#!/usr/bin/env python3
"""Every TALVOK_* switch named in the sources is read through kelprun/env.h and stands exactly
once in the README's table of environment switches; nothing else calls getenv.

Usage: check_switches.py <source root>. Prints one line per fault and exits 1 when there is any.
"""
import pathlib
import re
import sys

SOURCE_FOLDERS = ("kelprun", "game", "tests", "bench", "padcheck", "viewer_launcher")
SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".h", ".hpp"}
READER = pathlib.PurePosixPath("kelprun/src/support/env.cpp")
# The check's own tree of faults, which its tests run it on.
FAULT_TREE = ("tests", "switches", "faults")

NAMED = re.compile(r'"(TALVOK_[A-Z0-9_]+)"')
READ = re.compile(r'\benv_(?:value|string|text|flag|unsigned|switch_on|begins_with|default)\(\s*"(TALVOK_[A-Z0-9_]+)"')
GETENV = re.compile(r'\b(?:secure_)?getenv\s*\(')
TABLE_ROW = re.compile(r'^\| `(TALVOK_[A-Z0-9_]+)` \|')
TABLE_TITLE = "## Environment switches"


def source_files(root):
    for folder in SOURCE_FOLDERS:
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            relative = path.relative_to(root)
            if any(part.startswith("build") for part in relative.parts):
                continue
            if relative.parts[:len(FAULT_TREE)] == FAULT_TREE:
                continue
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield relative, path.read_text(encoding="utf-8", errors="replace")


def table_names(readme):
    lines = readme.splitlines()
    if TABLE_TITLE not in lines:
        return None
    names = []
    for line in lines[lines.index(TABLE_TITLE) + 1:]:
        if line.startswith("## "):
            break
        row = TABLE_ROW.match(line)
        if row:
            names.append(row.group(1))
    return names


def faults(root):
    named, read = {}, set()
    found = []
    for relative, text in source_files(root):
        for number, line in enumerate(text.splitlines(), 1):
            if GETENV.search(line) and pathlib.PurePosixPath(relative.as_posix()) != READER:
                found.append(f"{relative}:{number}: calls getenv; read the switch through kelprun/env.h")
            for name in NAMED.findall(line):
                named.setdefault(name, f"{relative}:{number}")
            read.update(READ.findall(line))
    for name, where in sorted(named.items()):
        if name not in read:
            found.append(f"{where}: {name} is never read through kelprun/env.h")

    readme = root / "README.md"
    listed = table_names(readme.read_text(encoding="utf-8")) if readme.is_file() else None
    if listed is None:
        found.append(f"README.md: no \"{TABLE_TITLE}\" section")
        return found
    for name in sorted(set(listed)):
        if listed.count(name) > 1:
            found.append(f"README.md: {name} stands {listed.count(name)} times in the table of switches")
        if name not in named:
            found.append(f"README.md: {name} is in the table of switches but no source names it")
    for name in sorted(set(named) - set(listed)):
        found.append(f"{named[name]}: {name} is missing from the README's table of switches")
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    found = faults(pathlib.Path(sys.argv[1]))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
