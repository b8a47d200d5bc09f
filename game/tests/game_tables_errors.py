#!/usr/bin/env python3
"""The table script refuses copies of game/data that break a rule, naming the file and the
line of the row, and writes nothing. Each case changes one field of one row of a copy.

Usage: game_tables_errors.py <make_game_tables.py> <game/data> <scratch folder>
"""
import os
import shutil
import subprocess
import sys


def first_row(rows, column, value):
    return next(i for i, row in enumerate(rows) if row[column] == value)


def edit(path, change):
    """Applies change(rows, header) to the data rows of a CSV; returns the changed line."""
    with open(path, encoding="utf-8") as handle:
        lines = handle.read().split("\n")
    data = [i for i, line in enumerate(lines) if line and not line.startswith("#")]
    header = lines[data[0]].split(",")
    rows = [dict(zip(header, lines[i].split(","))) for i in data[1:]]
    index = change(rows)
    lines[data[1 + index]] = ",".join(rows[index][h] for h in header)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines))
    return data[1 + index] + 1


def set_field(ident, column, value):
    def change(rows):
        index = first_row(rows, "id", str(ident))
        rows[index][column] = value(rows) if callable(value) else value
        return index
    return change


def set_row(key, value, new, column=None):
    """Changes a column (the last when none is named) of the first row whose first two
    columns hold `key` and `value`."""
    def change(rows):
        names = list(rows[0])
        index = next(i for i, row in enumerate(rows) if row[names[0]] == key and row[names[1]] == value)
        target = column or names[-1]
        rows[index][target] = new(rows[index][target])
        return index
    return change


def set_named(name, new):
    """Changes the value of the row called `name`."""
    def change(rows):
        index = first_row(rows, "name", name)
        rows[index]["value"] = new(rows[index]["value"])
        return index
    return change


def set_code(code, column, value):
    """Changes a column of the roster row of that code."""
    def change(rows):
        index = first_row(rows, "code", code)
        rows[index][column] = value
        return index
    return change


def class_one_more(rows):
    # The last row of class 2 becomes the eighth of class 1.
    index = max(i for i, row in enumerate(rows) if row["class"] == "2")
    rows[index]["class"] = "1"
    return index


CASES = [
    ("a repeated code", "characters.csv", set_field(2, "code", lambda rows: rows[1]["code"]), "repeats"),
    ("an eighth character of class 1", "characters.csv", class_one_more, "class 1"),
    ("a code with an upper-case letter", "characters.csv", set_field(5, "code", "Ab1"), "code"),
    ("a pickable character 86", "characters.csv", set_field(86, "pick", "1"), "picked"),
    ("a group without its base first", "characters.csv", set_field(28, "group", "28 2 74"), "base"),
    ("a group missing a form", "characters.csv", set_field(45, "group", "40 45"), "forms"),
    ("a name of twelve letters", "characters.csv", set_field(3, "name0", "ABCDEFGHIJKL"), "name"),
    ("a loadout without a set record", "characters.csv", set_field(7, "loadout", "464"), "loadout"),
    ("a next form outside the group", "char_info.csv", set_field(5, "next", "6"), "not another form"),
    ("a form without its first form", "char_info.csv", set_field(45, "prev", "0"), "base"),
    ("the roster flag on a real character", "char_info.csv", set_field(12, "flags", "0x204"), "0x200"),
    ("an action list not starting at 0", "char_info.csv", set_field(3, "actions1", "5 6"), "actions1"),
    ("a second-slot battle of one id", "mode4_ladders.csv", set_row("2", "1", lambda c: "22/25 26"), "2 ids"),
    ("a ladder row given twice", "mode4_ladders.csv", set_row("3", "4", lambda r: "3", "row"), "twice"),
    ("reward item 253", "reward_items.csv", set_row("tier", "3", lambda items: "253 " + items), "item 253"),
    ("an unlock of kind 0 outside 348-423", "unlock_rules.csv", set_row("0", "423", lambda a: "424", "id"), "424"),
    ("a costume given twice", "chain_costume.csv", set_row("5", "1", lambda k: "0", "costume"), "twice"),
    ("costume 4", "chain_costume.csv", set_row("6", "3", lambda k: "4", "costume"), "costume 4"),
    ("a flag past the block", "default_flags.csv", set_row("mode1", "1316", lambda last: "1408", "last"),
     "1408"),
    ("a roster code no character has", "roster_names.csv", set_code("zth", "code", "zzz"), "not a character"),
    ("a roster code given twice", "roster_names.csv", set_code("zth", "code", "la0"), "repeats"),
    ("an other form not paired back", "roster_names.csv", set_code("trl", "other_form", "la0"), "paired back"),
    ("an other form to itself", "roster_names.csv", set_code("trl", "other_form", "trl"), "paired back"),
    ("a savedata key of 15 bytes", "save_constants.csv", set_named("key", lambda key: key[:30]), "16 bytes"),
    ("a detail of 202 characters", "save_constants.csv", set_named("detail", lambda text: text[1:]), "203"),
]


def main():
    tool, data, scratch = sys.argv[1:4]
    failures = []
    for title, name, change, words in CASES:
        folder = os.path.join(scratch, "bad_data")
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(data, folder)
        line = edit(os.path.join(folder, name), change)
        out = os.path.join(scratch, "bad_tables.cpp")
        save_out = os.path.join(scratch, "bad_save_constants.cpp")
        for path in (out, save_out):
            if os.path.exists(path):
                os.remove(path)
        run = subprocess.run([sys.executable, tool, "--data", folder, "--out", out, "--save-out", save_out],
                             capture_output=True, text=True)
        where = f"{name}:{line}:"
        written = os.path.exists(out) or os.path.exists(save_out)
        if run.returncode == 0 or where not in run.stderr or words not in run.stderr or written:
            failures.append(f"{title} was not refused at {where} ({words}): {run.stderr.strip()}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
