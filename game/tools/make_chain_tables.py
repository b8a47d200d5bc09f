#!/usr/bin/env python3
"""Writes the extra-joint rules (their constant records and one entry point per rule), the
per-character tables ChainParamTable and ChainJointListTable, the chain parts with every
character's set-up row and handler, and ChainSetupTable, from game/data's chain_rules.csv,
chain_param.csv, chain_joint_lists.csv, chain_parts.csv and chain_characters.csv; refuses
tables that break their invariants, naming the file and line, and writes nothing then.

Usage: make_chain_tables.py --data <game/data> --rules <out.cpp> --tables <out.cpp>
                            --setups <out.cpp> --setup-table <out.cpp>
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


# The characters with chain set-ups, by group: the first answers every message with 0, the
# others release on a message with bit 0.
SETUP_GROUPS = ([1, 11, 12, 14, 18, 20, 22, 44, 50, 60, 61, 77],
                [4, 5, 6, 8, 13, 15, 16, 17, 21, 23, 24, 25, 27, 28, 29, 32, 34, 35, 42, 52, 59, 64, 65, 66, 68, 74,
                 76],
                [2, 7, 9, 10, 26, 30, 33, 36, 37, 38, 39, 40, 41, 47, 48, 49, 51, 54, 56, 58, 62, 63, 67, 69, 71, 72,
                 73, 78, 80, 84, 85, 86])
SECOND_GROUP_ROWS = 159  # for 158 definitions: 28's accessory stands in two costume sets
SLOTS, MAX_JOINTS, CHOSEN_LIMIT = 16, 8, 155.0
PART_FLAGS = 0x4 | 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x20000 | 0x40000
SIDE_LINES = 0x40000
UPDATES = {"none": "kPartUpdateNone", "S": "kPartUpdateStandard", "B1": "kPartUpdateBody1",
           "B12": "kPartUpdateBody12", "B1T": "kPartUpdateBody1Tip", "B12T": "kPartUpdateBody12Tip",
           "B1X": "kPartUpdateBody1TwoPlayer", "AF": "kPartUpdateArmFollow", "AF1": "kPartUpdateArmFollow1"}
WEIGHTS = {"1": (1.0, 1.0, 1.0), "0.75": (0.75, 1.0, 1.0)}
FOUR_PLAYER = {"none": "kFourPlayerNone", "settling": "kFourPlayerSettling", "full": "kFourPlayerFull"}
COSTUME_KEYS = ("0", "1", "2", "3", "x")


def triples_of(path, number, text):
    """Angle blocks 'r r r/M M M/m m m/w w w;...' -> [[rest, max, min, weight], ...]."""
    out = []
    for joint in text.split(";"):
        vectors = joint.split("/")
        if len(vectors) != 4:
            fail(path, number, "an angle block holds rest/max/min/weight")
        out.append([tuple(single(path, number, v, "angle") for v in vec.split()) for vec in vectors])
        if any(len(v) != 3 for v in out[-1]):
            fail(path, number, "an angle block's vectors hold three values")
    return out


def read_parts(path):
    """[part dict] with its line; angles resolved after all rows are read."""
    parts = []
    for number, row in rows(path):
        ch = integer(path, number, row["character"], 0, CHARACTERS - 1, "character")
        costumes = joints(path, number, row["costumes"], "costume")
        if not costumes or any(c > 3 for c in costumes) or len(set(costumes)) != len(costumes):
            fail(path, number, "costumes are distinct numbers 0-3")
        slot = integer(path, number, row["slot"], 0, SLOTS - 1, "slot")
        n = integer(path, number, row["joints"], 1, MAX_JOINTS, "joints")
        nodes = joints(path, number, row["nodes"], "node")
        if len(nodes) != n:
            fail(path, number, f"{len(nodes)} nodes for {n} joints")
        if row["define"] not in ("list", "run"):
            fail(path, number, "define is list or run")
        if row["define"] == "run" and list(nodes) != list(range(nodes[0], nodes[0] + n)):
            fail(path, number, "a run's nodes follow each other")
        flags = integer(path, number, row["flags"], 0, 0xFFFFFFFF, "flags")
        if flags & ~PART_FLAGS:
            fail(path, number, f"flags 0x{flags:x} hold bits outside 0x{PART_FLAGS:x}")
        update, _, follow = row["update"].partition(" ")
        if update not in UPDATES:
            fail(path, number, f"unknown update '{row['update']}'")
        if (update in ("AF", "AF1")) != bool(follow):
            fail(path, number, "the arm-follow, and only it, names its first body node")
        pairs = bool(flags & SIDE_LINES)
        radii = [] if row["radii"] == "-" else [tuple(single(path, number, v, "radius") for v in r.split())
                                                for r in row["radii"].split(";")]
        if radii and (len(radii) != n or any(len(r) != (2 if pairs else 1) for r in radii)):
            fail(path, number, f"radii: {n} {'pairs (flag 0x40000)' if pairs else 'values'} wanted")
        capsules = []
        if row["capsules"] != "-":
            for entry in row["capsules"].split(";"):
                ends, _, radius = entry.partition(" ")
                a, _, b = ends.partition("-")
                capsules.append((integer(path, number, a, 0, 255, "capsule node"),
                                 integer(path, number, b, 0, 255, "capsule node"),
                                 single(path, number, radius, "capsule radius")))
        weight = row["weight"]
        angles = row["angles"]
        if angles.startswith("as "):
            if weight not in WEIGHTS:
                fail(path, number, "a part with chosen angles gives its weight 1 or 0.75")
        elif weight != "-":
            fail(path, number, "a part with its own angles takes its weights from them")
        parts.append({"ch": ch, "costumes": costumes, "slot": slot, "label": row["label"], "run": row["define"] == "run",
                      "joints": n, "nodes": nodes, "flags": flags, "update": update,
                      "follow": integer(path, number, follow, 0, 255, "follow node") if follow else -1,
                      "radii": [v for r in radii for v in r] or [0.0] * (n * (2 if pairs else 1)),
                      "capsules": capsules, "weight": weight, "angles": angles, "line": number})
    by_key = {}
    for p in parts:
        for c in p["costumes"]:
            if (p["ch"], c, p["slot"]) in by_key:
                fail(path, p["line"], f"{p['ch']}.{c} slot {p['slot']} holds two parts")
            by_key[(p["ch"], c, p["slot"])] = p
    for p in parts:
        if not p["angles"].startswith("as "):
            blocks = triples_of(path, p["line"], p["angles"])
            if len(blocks) != p["joints"]:
                fail(path, p["line"], f"{len(blocks)} angle blocks for {p['joints']} joints")
        else:
            ref = p["angles"][3:].split(".")
            key = tuple(int(v) for v in ref) if len(ref) == 3 and all(v.isdigit() for v in ref) else None
            named = by_key.get(key)
            if named is None or named["angles"].startswith("as "):
                fail(path, p["line"], f"'{p['angles']}' names no part with angles of its own")
            own = triples_of(path, named["line"], named["angles"])
            blocks = [[(0.0, 0.0, 0.0), own[min(j, len(own) - 1)][1], own[min(j, len(own) - 1)][2],
                       WEIGHTS[p["weight"]]] for j in range(p["joints"])]
            if any(abs(v) > CHOSEN_LIMIT for b in blocks for vec in b[1:3] for v in vec):
                fail(path, p["line"], f"chosen angles beyond {CHOSEN_LIMIT:g} degrees")
        for block in blocks:
            if any(mx < mn for mx, mn in zip(block[1], block[2])):
                fail(path, p["line"], "a maximum angle below its minimum")
        p["blocks"] = blocks
    return parts, by_key


def slot_set(path, number, text):
    values = [] if text == "-" else joints(path, number, text, "slot")
    if any(v >= SLOTS for v in values):
        fail(path, number, "slots are 0-15")
    return sum(1 << v for v in values)


def read_characters(path, parts_path, parts, by_key):
    """{character: (answersRelease, [rule per costume 0-3 and x])}, checked against the parts."""
    characters = {}
    for number, row in rows(path):
        ch = integer(path, number, row["character"], 0, CHARACTERS - 1, "character")
        entry = characters.setdefault(ch, {"rules": {}, "message": row["message"], "line": number})
        if row["costume"] != COSTUME_KEYS[len(entry["rules"])]:
            fail(path, number, f"costume {row['costume']} out of order ({COSTUME_KEYS[len(entry['rules'])]} wanted)")
        if row["message"] != entry["message"] or row["message"] not in ("keep", "release"):
            fail(path, number, "message is keep or release, the same for every costume")
        if row["four_player"] not in FOUR_PLAYER:
            fail(path, number, f"unknown four-player kind '{row['four_player']}'")
        sets = {k: slot_set(path, number, row[k]) for k in ("defined", "defined_4p", "updated", "every_frame", "settling")}
        if row["four_player"] != "settling" and (sets["every_frame"] or sets["settling"]):
            fail(path, number, "only the settling kind has every-frame and settling slots")
        if row["four_player"] == "none" and sets["defined_4p"]:
            fail(path, number, "the kind none defines nothing in four-player battles")
        costume = row["costume"]
        if costume != "x":
            held = sum(1 << s for (c, k, s) in by_key if c == ch and k == int(costume))
            if held != sets["defined"]:
                fail(path, number, f"defined slots differ from the parts of {ch}.{costume}")
        for k in ("defined_4p", "updated", "every_frame", "settling"):
            if sets[k] & ~sets["defined"]:
                fail(path, number, f"{k} names slots that are not defined")
        entry["rules"][costume] = (sets, row["four_player"], number)
    group_ids = [c for g in SETUP_GROUPS for c in g]
    if sorted(characters) != sorted(group_ids) or len(set(group_ids)) != len(group_ids):
        fail(path, 0, f"{len(characters)} characters with set-ups, the {len(group_ids)} of the groups wanted")
    if set(p["ch"] for p in parts) != set(group_ids):
        fail(parts_path, 0, "the parts' characters differ from the set-ups'")
    for ch, entry in characters.items():
        if len(entry["rules"]) != len(COSTUME_KEYS):
            fail(path, entry["line"], f"character {ch} needs costumes 0-3 and x")
        if (entry["message"] == "keep") != (ch in SETUP_GROUPS[0]):
            fail(path, entry["line"], f"character {ch} answers messages as its group does")
        x_sets = entry["rules"]["x"][0]["defined"]
        if x_sets not in (entry["rules"]["0"][0]["defined"], entry["rules"]["3"][0]["defined"]):
            fail(path, entry["rules"]["x"][2], "costume x takes the set of costume 0 or 3")
    second = [p for p in parts if p["ch"] in SETUP_GROUPS[1]]
    if len(second) != SECOND_GROUP_ROWS:
        fail(parts_path, 0, f"{len(second)} rows for the second group, {SECOND_GROUP_ROWS} wanted")
    return characters


def setup_sources(parts, characters):
    floats = lambda values: ", ".join(literal(float(v)) for v in values)
    out = ["// Written by make_chain_tables.py from game/data/chain_parts.csv and chain_characters.csv.",
           '#include "secondary_motion/chain_setup.h"', "", "namespace {", "",
           "const CapsuleEntry kEndOnly[] = {{-1, -1, -1.0f}};"]
    names = {}
    for i, p in enumerate(parts):
        n = f"{p['ch']}_{i}"
        names[id(p)] = f"kPart{n}"
        out.append(f"const int32_t kNodes{n}[] = {{{', '.join(map(str, p['nodes']))}}};")
        out.append(f"const float kAngles{n}[] = {{{floats(v for b in p['blocks'] for vec in b for v in vec)}}};")
        out.append(f"const float kRadii{n}[] = {{{floats(p['radii'])}}};")
        capsules = "kEndOnly"
        if p["capsules"]:
            capsules = f"kCapsules{n}"
            entries = ", ".join(f"{{{a}, {b}, {literal(r)}}}" for a, b, r in p["capsules"])
            out.append(f"const CapsuleEntry {capsules}[] = {{{entries}, {{-1, -1, -1.0f}}}};")
        out.append(f"const ChainPart kPart{n} = {{kNodes{n}, kAngles{n}, kRadii{n}, {capsules}, \"{p['label']}\", "
                   f"0x{p['flags']:x}u, {p['joints']}, {int(p['run'])}, {UPDATES[p['update']]}, {p['follow']}}};")
    for ch in sorted(characters):
        for c in COSTUME_KEYS[:4]:
            slots = ["nullptr"] * SLOTS
            for p in parts:
                if p["ch"] == ch and int(c) in p["costumes"]:
                    slots[p["slot"]] = "&" + names[id(p)]
            out.append(f"const ChainPart* const kSlots{ch}_{c}[{SLOTS}] = {{{', '.join(slots)}}};")
    out.append("")
    for ch in sorted(characters):
        entry = characters[ch]
        rules = []
        for c in COSTUME_KEYS:
            sets, kind, _ = entry["rules"][c]
            source = c if c != "x" else ("0" if sets["defined"] == entry["rules"]["0"][0]["defined"] else "3")
            rules.append(f"{{kSlots{ch}_{source}, 0x{sets['defined']:x}, 0x{sets['defined_4p']:x}, 0x{sets['updated']:x}, "
                         f"0x{sets['every_frame']:x}, 0x{sets['settling']:x}, {FOUR_PLAYER[kind]}}}")
        out.append(f"const ChainSetupRow kRow{ch} = {{{{{', '.join(rules)}}}, {ch}, {int(entry['message'] == 'release')}}};")
    out += ["", "}  // namespace", "", "extern \"C\" {"]
    out += [f"int32_t ChainSetup{ch}(ChainOwner* owner, int32_t message) {{ return ChainSetupRun(&kRow{ch}, owner, message); }}"
            for ch in sorted(characters)]
    out += ["}", ""]
    table = ["// Written by make_chain_tables.py from game/data/chain_characters.csv.",
             '#include "secondary_motion/chain_owner.h"', "", "extern \"C\" {"]
    table += [f"int32_t ChainSetup{ch}(ChainOwner* owner, int32_t message);" for ch in sorted(characters)]
    table += ["}", "", "ChainSetupHandler const ChainSetupTable[kChainCharacters] = {"]
    table += [f"    {'ChainSetup%d' % ch if ch in characters else 'nullptr'}," for ch in range(CHARACTERS)]
    table += ["};", ""]
    return "\n".join(out), "\n".join(table)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True)
    parser.add_argument("--rules", required=True)
    parser.add_argument("--tables", required=True)
    parser.add_argument("--setups", required=True)
    parser.add_argument("--setup-table", required=True)
    args = parser.parse_args()
    paths = [os.path.join(args.data, name) for name in ("chain_rules.csv", "chain_param.csv", "chain_joint_lists.csv",
                                                        "chain_parts.csv", "chain_characters.csv")]
    try:
        rules, named = read_rules(paths[0])
        table = read_param(paths[1], rules)
        check_users(paths[0], named, table)
        lists = read_lists(paths[2], table)
        check_joints(paths[1], rules, table, lists)
        parts, by_key = read_parts(paths[3])
        characters = read_characters(paths[4], paths[3], parts, by_key)
    except (TableError, OSError) as error:
        print(f"make_chain_tables: {error}", file=sys.stderr)
        return 1
    write_if_changed(args.rules, rules_source(rules))
    write_if_changed(args.tables, tables_source(rules, table, lists))
    setups, setup_table = setup_sources(parts, characters)
    write_if_changed(args.setups, setups)
    write_if_changed(args.setup_table, setup_table)
    return 0


if __name__ == "__main__":
    sys.exit(main())
