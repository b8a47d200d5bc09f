#!/usr/bin/env python3
"""Writes the extra-joint rules (their constant records and one entry point per rule) and
the per-character tables ChainParamTable and ChainJointListTable from game/data's
chain_rules.csv, chain_param.csv and chain_joint_lists.csv; refuses tables that break their
invariants, naming the file and line, and writes nothing then.

Usage: make_chain_tables.py --data <game/data> --rules <out.cpp> --tables <out.cpp>
"""
import argparse
import os
import struct
import sys

from generated_file import write_if_changed
from make_game_tables import TableError, integer, rows

CHARACTERS, COSTUMES, RULES = 92, 4, 73
EMPTY_CHARACTERS = {0, 33, 53, 54, 58, 69, 76} | set(range(81, 92))
ALTERNATIVE_ENTRY = ((22, 2), "R30", "R31")  # the one entry whose alternative differs

# Per kind: (targets, sources) allowed, and which of c1-c4 / divisors must be given.
ARM_PAIRS = {(30, 9), (31, 13)}
LEG_PAIRS = {(34, 16), (35, 19), (32, 16), (33, 19)}
KINDS = {
    "A": ("c1 c2", "abc"), "B": ("c1 c2 c3 c4", "abc"), "B'": ("c1 c2 c3 c4", "abc"),
    "C": ("c1 c2", ""), "D": ("c1 c2 c3", ""),
    "E1": ("", ""), "E2": ("", ""), "E3": ("", ""), "E4": ("", ""), "E5": ("", ""),
}
KINDS.update({f"S{n}": ("", "") for n in range(1, 11)})
KIND_ENUM = {"A": "kRuleArm", "B": "kRuleLeg", "B'": "kRuleLegSigned", "C": "kRuleLegOwnMove",
             "D": "kRuleLegOwnAngles", "E1": "kRuleWaistSwing", "E2": "kRuleBreastTilt",
             "E3": "kRuleLegScaled", "E4": "kRuleLegBackSwing", "E5": "kRuleLegPair"}
KIND_ENUM.update({f"S{n}": f"kRuleSkirt{n}" for n in range(1, 11)})
# Fixed joints of the accessory and skirt kinds: allowed targets, the sources.
FIXED = {"E1": ({(100,), (150,)}, (4,)), "E2": ({(100,)}, (5,)), "E3": ({(100,)}, (16,)),
         "E4": ({(100,)}, (16,)), "E5": ({(106, 104)}, (16, 19)),
         "S1": ({(120,)}, (16, 19)), "S2": ({(120,)}, (16, 19)), "S3": ({(120, 123)}, (16, 19)),
         "S4": ({(123, 126)}, (16, 19)), "S5": ({(123, 126)}, (16, 19)),
         "S6": ({(124, 125)}, (16, 19)), "S7": ({(124,)}, (16, 19)), "S8": ({(126,)}, (16, 19)),
         "S9": ({(125, 126)}, (16, 19)), "S10": ({(120,)}, (16, 19))}
# The joint masks by character (joints below 32); others use the standard set.
STANDARD_MASK = (9, 13, 16, 19, 30, 31)
MASKS = {**{c: STANDARD_MASK + (4,) for c in (27, 31, 32)}, **{c: STANDARD_MASK + (5,) for c in (50, 66)},
         **{c: (9, 13, 30, 31) for c in (29, 70, 79)}, **{c: (16, 19) for c in (56, 67, 68)}, 75: (16,)}


def fail(path, number, text):
    raise TableError(f"{path}:{number}: {text}" if number else f"{path}: {text}")


def single(path, number, text, what):
    try:
        value = float(text)
    except ValueError:
        fail(path, number, f"{what} '{text}' is not a number")
    if value != value or abs(value) == float("inf"):
        fail(path, number, f"{what} '{text}' is not finite")
    return struct.unpack("<f", struct.pack("<f", value))[0]


def joints(path, number, text, what):
    return tuple(integer(path, number, t, 0, 255, what) for t in text.split())


def users(path, number, text):
    """[(character, costume, alternative?)] from '1.0 23.0-2 22.2alt'."""
    out = []
    for item in text.split():
        alternative = item.endswith("alt")
        item = item[:-3] if alternative else item
        character, _, costume = item.partition(".")
        ch = integer(path, number, character, 0, CHARACTERS - 1, "character")
        costumes = [0, 1, 2] if costume == "0-2" else [integer(path, number, costume, 0, COSTUMES - 1, "costume")]
        out += [(ch, c, alternative) for c in costumes]
    return out


def read_rules(path):
    """{'R1': [block, ...]} in order R1-R73, and the users named per rule."""
    rules, named = {}, {}
    for number, row in rows(path):
        name = row["rule"]
        if name not in rules:
            if name != f"R{len(rules) + 1}":
                fail(path, number, f"rule {name} out of order (R{len(rules) + 1} wanted)")
            rules[name] = []
            if not row["used_by"]:
                fail(path, number, f"rule {name} names no users on its first row")
            named[name] = (number, users(path, number, row["used_by"]))
        elif row["used_by"]:
            fail(path, number, f"rule {name} names its users twice")
        kind = row["kind"]
        if kind not in KINDS:
            fail(path, number, f"unknown kind '{kind}'")
        targets = joints(path, number, row["targets"], "target")
        sources = joints(path, number, row["sources"], "source")
        if kind in FIXED:
            allowed, wanted = FIXED[kind]
            if targets not in allowed or sources != wanted:
                fail(path, number, f"kind {kind} drives {sorted(allowed)} from {wanted}")
        else:
            pairs = ARM_PAIRS if kind == "A" else LEG_PAIRS - {(32, 16), (33, 19)} if kind in ("B'", "C", "D") else LEG_PAIRS
            if len(targets) != 1 or len(sources) != 1 or (targets[0], sources[0]) not in pairs:
                fail(path, number, f"kind {kind} drives one of {sorted(pairs)}")
        needed, divisors = KINDS[kind]
        constants = []
        for column in ("c1", "c2", "c3", "c4"):
            text = row[column]
            if column in needed.split() and not text:
                fail(path, number, f"kind {kind} needs {column}")
            if text and column not in needed.split() and not (kind == "A" and column == "c3"):
                fail(path, number, f"kind {kind} takes no {column}")
            constants.append(single(path, number, text, column) if text else 0.0)
        divs = []
        for column in "abc":
            text = row[column]
            if bool(text) != (column in divisors):
                fail(path, number, f"kind {kind} {'needs' if column in divisors else 'takes no'} divisor {column}")
            value = single(path, number, text, column) if text else 0.0
            if text and value == 0.0:
                fail(path, number, f"divisor {column} is 0")
            divs.append(value)
        if kind == "A" and (constants[1] == 0.0 or row["c3"] and constants[2] == 0.0):
            fail(path, number, "K and L divide and cannot be 0")
        if kind == "B'" and not constants[1] == constants[2] == constants[3]:
            fail(path, number, "kind B' takes O = C = V")
        if kind in ("B", "B'", "C", "D") and constants[0] == 0.0:
            fail(path, number, "D is 0")
        if any(set(b["targets"]) & set(targets) for b in rules[name]):
            fail(path, number, f"rule {name} drives joint {targets[0]} twice")
        rules[name].append({"kind": kind, "targets": targets, "sources": sources, "c": constants,
                            "div": divs, "hasTy": kind == "A" and bool(row["c3"]), "line": number})
    if len(rules) != RULES:
        fail(path, 0, f"{len(rules)} rules, {RULES} wanted")
    return rules, named


def read_param(path, rules):
    """[[(mask, normal, alternative)] * 4] * 92."""
    table = {}
    for number, row in rows(path):
        key = (integer(path, number, row["character"], 0, CHARACTERS - 1, "character"),
               integer(path, number, row["costume"], 0, COSTUMES - 1, "costume"))
        if key != divmod(len(table), COSTUMES):
            fail(path, number, f"character {key[0]} costume {key[1]} out of order")
        mask = integer(path, number, row["mask"], 0, 0xFFFFFFFF, "mask")
        normal, alternative = row["rule"], row["alternative"]
        for rule in (normal, alternative):
            if rule and rule not in rules:
                fail(path, number, f"unknown rule '{rule}'")
        empty = key[0] in EMPTY_CHARACTERS or key[1] == 3
        if empty and (normal or alternative or mask):
            fail(path, number, f"character {key[0]} costume {key[1]} must be empty")
        if not empty and not (normal and alternative):
            fail(path, number, f"character {key[0]} costume {key[1]} needs a rule and its alternative")
        if not empty:
            differs = (key, normal, alternative) == ALTERNATIVE_ENTRY
            if normal != alternative and not differs:
                fail(path, number, "the alternative differs from the rule")
            if key == ALTERNATIVE_ENTRY[0] and not differs:
                fail(path, number, f"{key[0]}.{key[1]} takes {ALTERNATIVE_ENTRY[1]}, alternative {ALTERNATIVE_ENTRY[2]}")
            wanted = sum(1 << j for j in MASKS.get(key[0], STANDARD_MASK))
            if mask != wanted:
                fail(path, number, f"mask 0x{mask:08x}, 0x{wanted:08x} wanted")
        table[key] = (mask, normal, alternative, number)
    if len(table) != CHARACTERS * COSTUMES:
        fail(path, 0, f"{len(table)} entries, {CHARACTERS * COSTUMES} wanted")
    return table


def check_users(rules_path, named, table):
    users_of = {}
    for (ch, co), (_, normal, alternative, _) in table.items():
        if normal:
            users_of.setdefault(normal, set()).add((ch, co, False))
        if alternative and alternative != normal:
            users_of.setdefault(alternative, set()).add((ch, co, True))
    for rule, (number, listed) in named.items():
        if set(listed) != users_of.get(rule, set()) or len(listed) != len(set(listed)):
            fail(rules_path, number, f"rule {rule}'s users differ from the handler table's")


def read_lists(path, table):
    """{(character, costume): joints or None}: every entry that has a rule gets the list named
    for it, the 'rest' list, or none."""
    out, rest, number = {}, None, 0
    for number, row in rows(path):
        listed = joints(path, number, row["joints"], "joint")
        if row["list"] == "none":
            if listed:
                fail(path, number, "the list 'none' holds no joints")
        elif not listed or len(set(listed)) != len(listed):
            fail(path, number, f"list {row['list']} needs distinct joints")
        if row["used_by"] == "rest":
            rest = listed
            continue
        for ch, co, alternative in users(path, number, row["used_by"]):
            if alternative or (ch, co) in out:
                fail(path, number, f"{ch}.{co} has a list twice")
            if not table[(ch, co)][1]:
                fail(path, number, f"{ch}.{co} has no rule")
            out[(ch, co)] = listed or None
    if rest is None:
        fail(path, number, "no list for the rest")
    for key, (_, normal, _, _) in table.items():
        if normal and key not in out:
            out[key] = rest
    for ch in range(63, 81):
        if ch != 73 and out.get((ch, 2)):
            fail(path, 0, f"{ch}.2 has a list (characters 63-80 but 73 have none for costume 2)")
    return out


def check_joints(param_path, rules, table, lists):
    """Every joint that an entry's rules read or drive is on its list."""
    for key, (_, normal, alternative, number) in table.items():
        listed = lists.get(key)
        if not listed:
            continue
        for rule in {normal, alternative}:
            for block in rules[rule]:
                missing = [j for j in block["targets"] + block["sources"] if j not in listed]
                if missing:
                    fail(param_path, number, f"{rule} uses joint {missing[0]}, not on the list of {key[0]}.{key[1]}")


def literal(value):
    text = repr(value)
    return text + ("f" if "." in text or "e" in text else ".0f")


def rules_source(rules):
    out = ["// Written by make_chain_tables.py from game/data/chain_rules.csv.",
           '#include "secondary_motion/chain_param_rules.h"', "", "namespace {", ""]
    for name, blocks in rules.items():
        out.append(f"const ChainRuleBlock k{name}[] = {{")
        for b in blocks:
            t = list(b["targets"]) + [-1]
            s = list(b["sources"]) + [-1]
            out.append(f"    {{{KIND_ENUM[b['kind']]}, {int(b['hasTy'])}, {{{t[0]}, {t[1]}}}, {{{s[0]}, {s[1]}}}, "
                       f"{{{', '.join(literal(v) for v in b['c'])}}}, {{{', '.join(literal(v) for v in b['div'])}}}}},")
        out.append("};")
    out += ["", "}  // namespace", "", "const ChainRule ChainRules[kChainRules] = {"]
    out += [f"    {{k{name}, {len(blocks)}}}," for name, blocks in rules.items()]
    out += ["};", "", "extern \"C\" {"]
    out += [f"void ChainParam{name}(JointPose* scratch) {{ ChainRuleRun(&ChainRules[{i}], scratch); }}"
            for i, name in enumerate(rules)]
    out += ["}", "", "const ChainParamHandler ChainRuleHandlers[kChainRules] = {"]
    out += [f"    ChainParam{name}," for name in rules]
    out += ["};", ""]
    return "\n".join(out)


def tables_source(rules, table, lists):
    out = ["// Written by make_chain_tables.py from game/data/chain_param.csv and chain_joint_lists.csv.",
           '#include "secondary_motion/joint_driver.h"', "", "extern \"C\" {"]
    out += [f"void ChainParam{name}(JointPose* scratch);" for name in rules]
    out += ["}", "", "namespace {", ""]
    names = {}
    for listed in lists.values():
        if listed and listed not in names:
            names[listed] = f"kJoints{len(names)}"
            out.append(f"const int32_t {names[listed]}[] = {{{', '.join(map(str, listed))}, -1}};")
    out += ["", "}  // namespace", "", "const ChainParamEntry ChainParamTable[kDriverCharacters][kDriverCostumes] = {"]
    handler = lambda rule: f"ChainParam{rule}" if rule else "nullptr"
    for ch in range(CHARACTERS):
        entries = [table[(ch, co)] for co in range(COSTUMES)]
        out.append("    {" + ", ".join(f"{{0x{m:08x}u, {handler(n)}, {handler(a)}}}" for m, n, a, _ in entries) + "},")
    out += ["};", "", "const int32_t* const ChainJointListTable[kDriverCharacters][kDriverCostumes] = {"]
    for ch in range(CHARACTERS):
        out.append("    {" + ", ".join(names[lists[(ch, co)]] if lists.get((ch, co)) else "nullptr"
                                      for co in range(COSTUMES)) + "},")
    out += ["};", ""]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True)
    parser.add_argument("--rules", required=True)
    parser.add_argument("--tables", required=True)
    args = parser.parse_args()
    paths = [os.path.join(args.data, name) for name in ("chain_rules.csv", "chain_param.csv", "chain_joint_lists.csv")]
    try:
        rules, named = read_rules(paths[0])
        table = read_param(paths[1], rules)
        check_users(paths[0], named, table)
        lists = read_lists(paths[2], table)
        check_joints(paths[1], rules, table, lists)
    except (TableError, OSError) as error:
        print(f"make_chain_tables: {error}", file=sys.stderr)
        return 1
    write_if_changed(args.rules, rules_source(rules))
    write_if_changed(args.tables, tables_source(rules, table, lists))
    return 0


if __name__ == "__main__":
    sys.exit(main())
