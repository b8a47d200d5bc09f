#!/usr/bin/env python3
"""The chain table script accepts game/data as it stands and refuses copies that break one
invariant, naming the file and the line, and writes nothing then. Each case changes one
field of one row of a copy.

Usage: chain_tables_errors.py <make_chain_tables.py> <game/data> <scratch folder>
"""
import os
import shutil
import subprocess
import sys

FILES = ("chain_rules.csv", "chain_param.csv", "chain_joint_lists.csv", "chain_parts.csv", "chain_characters.csv")
OUTPUTS = ("rules", "tables", "setups", "setup-table")


def edit(path, match, column, value):
    """Sets `column` of the first row for which match(row) holds; returns its line number."""
    with open(path, encoding="utf-8") as handle:
        lines = handle.read().split("\n")
    data = [i for i, line in enumerate(lines) if line and not line.startswith("#")]
    header = lines[data[0]].split(",")
    for i in data[1:]:
        row = dict(zip(header, lines[i].split(",")))
        if match(row):
            row[column] = value(row[column]) if callable(value) else value
            lines[i] = ",".join(row[h] for h in header)
            break
    else:
        raise AssertionError(f"no row matches in {path}")
    with open(path, "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines))
    return i + 1


def block(rule, kind=None, target=None):
    return lambda r: r["rule"] == rule and (kind is None or r["kind"] == kind) and (target is None or r["targets"] == target)


def entry(character, costume):
    return lambda r: r["character"] == str(character) and r["costume"] == str(costume)


def named(name):
    return lambda r: r["list"] == name


def part(character, slot, costumes=None):
    return lambda r: r["character"] == str(character) and r["slot"] == str(slot) and (costumes is None or r["costumes"] == costumes)


def setup(character, costume):
    return lambda r: r["character"] == str(character) and r["costume"] == str(costume)


def drop_rule(path):
    """Removes R73's rows: 72 rules. Returns 0 (the message names no line)."""
    with open(path, encoding="utf-8") as handle:
        lines = [l for l in handle.read().split("\n") if not l.startswith("R73,")]
    with open(path, "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines))
    return 0


# (what breaks, file, change -> line, words the message holds)
CASES = [
    ("72 rules", "chain_rules.csv", drop_rule, "72 rules"),
    ("rules out of order", "chain_rules.csv", lambda p: edit(p, block("R5"), "rule", "R6"), "out of order"),
    ("an unknown kind", "chain_rules.csv", lambda p: edit(p, block("R4", "S10"), "kind", "S11"), "unknown kind"),
    ("an arm block on a leg joint", "chain_rules.csv", lambda p: edit(p, block("R2", "A", "30"), "targets", "34"), "kind A"),
    ("a skirt on the wrong joint", "chain_rules.csv", lambda p: edit(p, block("R30", "S4"), "targets", "123 125"), "kind S4"),
    ("an accessory from the wrong source", "chain_rules.csv", lambda p: edit(p, block("R53", "E2"), "sources", "4"), "kind E2"),
    ("an arm without K", "chain_rules.csv", lambda p: edit(p, block("R7", "A", "31"), "c2", ""), "needs c2"),
    ("a leg block missing V", "chain_rules.csv", lambda p: edit(p, block("R9", "B", "35"), "c4", ""), "needs c4"),
    ("a divisor of 0", "chain_rules.csv", lambda p: edit(p, block("R1", "B", "34"), "b", "0"), "divisor b is 0"),
    ("a missing divisor", "chain_rules.csv", lambda p: edit(p, block("R1", "A", "30"), "c", ""), "divisor c"),
    ("a constant that is no number", "chain_rules.csv", lambda p: edit(p, block("R15", "B", "34"), "c2", "0.6x76"), "not a number"),
    ("B' with O unlike C", "chain_rules.csv", lambda p: edit(p, block("R66", "B'", "34"), "c3", "0.6"), "O = C = V"),
    ("a joint driven twice", "chain_rules.csv",
     lambda p: (edit(p, block("R2", "B", "35"), "sources", "16"), edit(p, block("R2", "B", "35"), "targets", "34"))[1],
     "twice"),
    ("a rule's users beside the table", "chain_rules.csv", lambda p: edit(p, block("R12"), "used_by", "10.0"), "users differ"),
    ("a rule without users", "chain_rules.csv", lambda p: edit(p, block("R3"), "used_by", ""), "names no users"),
    ("a character that must be empty", "chain_param.csv", lambda p: edit(p, entry(33, 1), "rule", "R2"), "must be empty"),
    ("a costume 3 with a rule", "chain_param.csv", lambda p: edit(p, entry(12, 3), "rule", "R15"), "must be empty"),
    ("an alternative that differs", "chain_param.csv", lambda p: edit(p, entry(22, 1), "alternative", "R30"), "differs"),
    ("22.2 without its alternative", "chain_param.csv", lambda p: edit(p, entry(22, 2), "alternative", "R30"), "alternative R31"),
    ("a mask as for another class", "chain_param.csv", lambda p: edit(p, entry(27, 0), "mask", "0xc0092200"), "mask"),
    ("an entry without a rule", "chain_param.csv", lambda p: edit(p, entry(40, 0), "rule", ""), "needs a rule"),
    ("an unknown rule", "chain_param.csv", lambda p: edit(p, entry(12, 0), "rule", "R74"), "unknown rule"),
    ("another rule than its users say", "chain_param.csv",
     lambda p: (edit(p, entry(12, 1), "alternative", "R16"), edit(p, entry(12, 1), "rule", "R16"), ("chain_rules.csv", 0))[2],
     "R15's users differ"),
    ("a rule's joint off the list", "chain_joint_lists.csv", lambda p: (edit(p, named("skirt_126"), "joints", "9 13 16 19 30 31 34 35 125"), ("chain_param.csv", 0))[1],
     "joint 126, not on the list of 10.2"),
    ("a costume-2 list for 70", "chain_joint_lists.csv", lambda p: (edit(p, named("none"), "used_by", lambda v: v.replace("70.2 ", "")), 0)[1], "70.2 has a list"),
    ("an entry with two lists", "chain_joint_lists.csv", lambda p: (edit(p, named("arms"), "used_by", lambda v: v + " 56.0"), 0)[1],
     "56.0 has a list twice"),
    ("a list for an empty entry", "chain_joint_lists.csv", lambda p: edit(p, named("leg_100"), "used_by", lambda v: v + " 76.0"), "no rule"),
    ("a joint listed twice", "chain_joint_lists.csv", lambda p: edit(p, named("leg_100"), "joints", "16 16 100"), "distinct"),
    ("two parts in one slot", "chain_parts.csv", lambda p: edit(p, part(12, 1), "slot", "0"), "holds two parts"),
    ("nodes unlike joints", "chain_parts.csv", lambda p: edit(p, part(20, 0, "0 1 3"), "nodes", "124 125 126"), "3 nodes for 4"),
    ("nine joints", "chain_parts.csv", lambda p: edit(p, part(26, 2), "joints", "9"), "outside 1-8"),
    ("a run with a gap", "chain_parts.csv", lambda p: edit(p, part(78, 1), "nodes", "102 104"), "follow each other"),
    ("pairs without flag 0x40000", "chain_parts.csv", lambda p: edit(p, part(22, 1, "2"), "flags", "0x4"), "radii"),
    ("a flag bit of no part", "chain_parts.csv", lambda p: edit(p, part(14, 3), "flags", "0x5"), "bits outside"),
    ("an unknown update", "chain_parts.csv", lambda p: edit(p, part(8, 0), "update", "B2"), "unknown update"),
    ("an arm-follow without its node", "chain_parts.csv", lambda p: edit(p, part(67, 2), "update", "AF"), "arm-follow"),
    ("a maximum below its minimum", "chain_parts.csv",
     lambda p: edit(p, part(44, 1), "angles", "-30 0 0/10 10 20/-40 11 -10/0.75 1 1"), "below its minimum"),
    ("chosen angles past 155", "chain_parts.csv", lambda p: edit(p, part(14, 0), "angles", "as 1.0.0"), "beyond 155"),
    ("chosen angles of a part without its own", "chain_parts.csv",
     lambda p: edit(p, part(14, 0), "angles", "as 12.0.3"), "names no part"),
    ("angle blocks unlike joints", "chain_parts.csv",
     lambda p: edit(p, part(44, 1), "angles", lambda v: v + ";" + v), "2 angle blocks for 1"),
    ("defined slots beside the parts", "chain_characters.csv", lambda p: edit(p, setup(12, 2), "defined", "0 1"),
     "defined slots differ"),
    ("a settling slot never defined", "chain_characters.csv", lambda p: edit(p, setup(60, 1), "settling", "0 1 2 3 4 7"),
     "not defined"),
    ("a kind none that defines", "chain_characters.csv", lambda p: edit(p, setup(58, 0), "defined_4p", "0"),
     "defines nothing"),
    ("settling slots of the full kind", "chain_characters.csv", lambda p: edit(p, setup(41, 0), "settling", "0"),
     "only the settling kind"),
    ("an unknown four-player kind", "chain_characters.csv", lambda p: edit(p, setup(41, 0), "four_player", "some"),
     "unknown four-player kind"),
]


def run(tool, data, out):
    paths = [os.path.join(out, f"{name}.cpp") for name in OUTPUTS]
    for path in paths:
        if os.path.exists(path):
            os.remove(path)
    command = [sys.executable, tool, "--data", data]
    for name, path in zip(OUTPUTS, paths):
        command += [f"--{name}", path]
    result = subprocess.run(command, capture_output=True, text=True)
    return result, any(os.path.exists(path) for path in paths)


def main():
    tool, data, scratch = sys.argv[1:4]
    out = os.path.join(scratch, "chain_tables_errors")
    copy = os.path.join(out, "data")
    os.makedirs(out, exist_ok=True)
    failures = []
    result, written = run(tool, data, out)
    if result.returncode != 0 or not written:
        failures.append(f"the tables as they stand are refused: {result.stderr.strip()}")
    for what, name, change, words in CASES:
        shutil.rmtree(copy, ignore_errors=True)
        os.makedirs(copy)
        for f in FILES:
            shutil.copy(os.path.join(data, f), copy)
        # A change gives the line that the message must name, 0 for none, or (file, line)
        # when another file's row is the one found wrong.
        found = change(os.path.join(copy, name))
        reported, line = found if isinstance(found, tuple) else (name, found)
        result, written = run(tool, copy, out)
        where = f"{reported}:{line}:" if line else f"{reported}:"
        message = result.stderr
        if result.returncode == 0 or written or where not in message or words not in message:
            failures.append(f"{what}: rc {result.returncode}, wrote {written}, said {message.strip()!r}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES) - len(failures)} of {len(CASES)} broken copies refused as they should be")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
