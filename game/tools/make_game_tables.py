#!/usr/bin/env python3
"""Writes the game's data tables (game/data/*.csv) as one C++ source of constant tables.

The tables are data that the game module's code walks; the start-up copies the ones that
live at fixed guest addresses into their pins. A copy that breaks a rule the code relies on
is refused with the file and line of the row, and nothing is written.
"""
import argparse
import os
import re
import sys

from generated_file import write_if_changed

CHARACTERS = 92
CODE_RE = re.compile(r"^[a-z0-9]{3}$")
NAME_RE = re.compile(r"^[A-Z]{1,15}$")
CLASS_COUNTS = {1: 7, 2: 44, 3: 40}
# Characters that may be drawn at random.
PICKABLE = set(range(1, 85)) | {91}
# The forms of one person that the same-person test names, and the bases it fixes.
SAME_PERSON = [{1, 23, 66, 84}, {2, 28, 74}, {7, 61}, {32, 79}, {40, 45, 71}, {44, 58, 69}]
FIXED_BASES = {79: 32, 74: 2, 71: 40, 61: 7, 69: 44, 23: 66, 84: 66}
GROUP_SIZE = 4


class TableError(Exception):
    pass


def rows(path):
    """The data rows of a CSV with a header line: (line number, fields by column name)."""
    header = None
    out = []
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, start=1):
            line = raw.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split(",")
            if header is None:
                header = fields
                continue
            if len(fields) != len(header):
                raise TableError(f"{path}:{number}: expected {len(header)} fields")
            out.append((number, dict(zip(header, fields))))
    if header is None:
        raise TableError(f"{path}: no header line")
    return out


def integer(path, number, text, low, high, what):
    try:
        value = int(text, 0)
    except ValueError:
        raise TableError(f"{path}:{number}: {what} '{text}' is not a number") from None
    if not low <= value <= high:
        raise TableError(f"{path}:{number}: {what} {value} is outside {low}-{high}")
    return value


def read_characters(path):
    chars = []
    codes = {}
    for number, row in rows(path):
        ident = integer(path, number, row["id"], 0, CHARACTERS - 1, "id")
        if ident != len(chars):
            raise TableError(f"{path}:{number}: character {ident} out of order (expected {len(chars)})")
        code, name = row["code"], row["name"]
        if not CODE_RE.match(code):
            raise TableError(f"{path}:{number}: code '{code}' is not three of a-z and 0-9")
        if code in codes:
            raise TableError(f"{path}:{number}: code '{code}' repeats the code of line {codes[code]}")
        codes[code] = number
        if not NAME_RE.match(name):
            raise TableError(f"{path}:{number}: name '{name}' is not 1-15 upper-case letters")
        group = [integer(path, number, t, 1, CHARACTERS - 1, "group id") for t in row["group"].split()]
        chars.append({"line": number, "code": code, "name": name,
                      "class": integer(path, number, row["class"], 0, 3, "class"),
                      "pick": integer(path, number, row["pick"], 0, 1, "pick"),
                      "group": group})
    if len(chars) != CHARACTERS:
        raise TableError(f"{path}: {len(chars)} characters, expected {CHARACTERS}")
    check_characters(path, chars)
    return chars


def check_characters(path, chars):
    if chars[0]["code"] != "cmn" or chars[0]["class"] != 0 or chars[0]["group"]:
        raise TableError(f"{path}:{chars[0]['line']}: character 0 is 'cmn' of class 0 without a group")
    counts = {1: 0, 2: 0, 3: 0}
    for ident, char in enumerate(chars[1:], start=1):
        where = f"{path}:{char['line']}"
        klass = char["class"]
        if klass == 0:
            raise TableError(f"{where}: character {ident} has class 0")
        counts[klass] += 1
        if counts[klass] > CLASS_COUNTS[klass]:
            raise TableError(f"{where}: more than {CLASS_COUNTS[klass]} characters of class {klass}")
        if char["pick"] != (ident in PICKABLE):
            raise TableError(f"{where}: character {ident} may be picked only when it is 1-84 or 91")
        check_group(where, ident, char["group"])
    for klass, wanted in CLASS_COUNTS.items():
        if counts[klass] != wanted:
            raise TableError(f"{path}: {counts[klass]} characters of class {klass}, expected {wanted}")
    for ident, char in enumerate(chars[1:], start=1):
        for member in char["group"]:
            if chars[member]["group"] != char["group"]:
                raise TableError(f"{path}:{char['line']}: the group of {ident} differs from the group of {member}")


def check_group(where, ident, group):
    if not 1 <= len(group) <= GROUP_SIZE or ident not in group or len(set(group)) != len(group):
        raise TableError(f"{where}: the group of {ident} must hold it and at most {GROUP_SIZE} distinct ids")
    person = next((s for s in SAME_PERSON if ident in s), {ident})
    if set(group) != person:
        raise TableError(f"{where}: the group of {ident} is not the forms {sorted(person)}")
    # The head is the base every form of the person turns into.
    head = next((FIXED_BASES[m] for m in sorted(person) if m in FIXED_BASES), ident)
    if group[0] != head:
        raise TableError(f"{where}: the group of {ident} must begin with its base {head}")


def read_voice_pairs(path):
    out = []
    for number, row in rows(path):
        pair = [integer(path, number, row[k], 0, 9999, k) for k in ("number", "word3", "word4")]
        a = integer(path, number, row["a"], 1, CHARACTERS - 1, "character a")
        b = integer(path, number, row["b"], 1, CHARACTERS - 1, "character b")
        out.append((pair[0], a, b, pair[1], pair[2]))
    return out


def c_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def source(chars, pairs):
    codes = ",\n".join(f"    {c_text(c['code'])}" for c in chars)
    names = ",\n".join(f"    {c_text(c['name'])}" for c in chars)
    classes = ", ".join(str(c["class"]) for c in chars)
    picks = ", ".join(str(c["pick"]) for c in chars)
    groups = ",\n".join("    {" + ", ".join(str(g) for g in (c["group"] + [0] * GROUP_SIZE)[:GROUP_SIZE]) + "}"
                        for c in chars)
    pair_rows = "".join(f"    {{{', '.join(map(str, p))}}},\n" for p in pairs)
    return f"""// Written from game/data/*.csv by make_game_tables.py; do not edit.
#include "gamedata/gd_data.h"

extern "C" {{

const char* const kGdCharCodes[kGdCharacters] = {{
{codes}}};

const char* const kGdCharNames[kGdCharacters] = {{
{names}}};

const int32_t kGdCharClasses[kGdCharacters] = {{{classes}}};

const uint8_t kGdCharPicks[kGdCharacters] = {{{picks}}};

const uint8_t kGdCharGroups[kGdCharacters][kGdGroupSize] = {{
{groups}}};

const GdVoicePair kGdVoicePairs[] = {{
{pair_rows}    {{0, 0, 0, 0, 0}}}};

}}
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True, help="the folder of the CSV files")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        chars = read_characters(os.path.join(args.data, "characters.csv"))
        pairs = read_voice_pairs(os.path.join(args.data, "voice_pairs.csv"))
    except (TableError, OSError) as error:
        print(f"make_game_tables: {error}", file=sys.stderr)
        return 1
    write_if_changed(args.out, source(chars, pairs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
