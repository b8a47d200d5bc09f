#!/usr/bin/env python3
"""Writes the game's data tables (game/data/*.csv) as one C++ source of constant tables.

The tables are data that the game module's code walks; the start-up copies the ones that
live at fixed guest addresses into their pins. A copy that breaks a rule the code relies on
is refused with the file and line of the row, and nothing is written.
"""
import argparse
import os
import re
import struct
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
# Loadout sets with a record.
LOADOUTS = 464
# The glyphs of names: 0x100 onwards of the game's font, in this order.
GLYPHS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -."
GLYPH_BASE = 0x100
NAME_CODES = 11
ID_LIST_END = 0xFFFE
NAME_VARIANTS = (0, 2, 3, 4, 5, 6)
# The host's display names: the roster's rows, the extra names and the pairs of forms.
ROSTER_ROWS = 74
EXTRA_NAMES = 7
FORM_PAIRS = 21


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


def glyph_codes(path, number, text):
    if len(text) > NAME_CODES or any(c not in GLYPHS for c in text):
        raise TableError(f"{path}:{number}: name '{text}' is not at most {NAME_CODES} of '{GLYPHS}'")
    return [GLYPH_BASE + GLYPHS.index(c) for c in text]


def id_list(codes):
    return "{{" + ", ".join(f"0x{c:X}" for c in (codes + [ID_LIST_END] * 12)[:12]) + "}}"


def read_fixed_names(path):
    out = []
    for number, row in rows(path):
        p = integer(path, number, row["p"], 0, 10, "p")
        if p not in (0, 1, 2, 7, 8, 9, 10) or p in [q for q, _ in out]:
            raise TableError(f"{path}:{number}: p {p} is not one of 0, 1, 2, 7-10 once")
        out.append((p, glyph_codes(path, number, row["name"])))
    if len(out) != 7:
        raise TableError(f"{path}: {len(out)} fixed names, expected 7")
    return out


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
        names = {v: glyph_codes(path, number, row[f"name{v}"]) for v in NAME_VARIANTS if row[f"name{v}"]}
        chars.append({"line": number, "code": code, "name": name, "names": names,
                      "class": integer(path, number, row["class"], 0, 3, "class"),
                      "pick": integer(path, number, row["pick"], 0, 1, "pick"),
                      "loadout": integer(path, number, row["loadout"], 0, LOADOUTS - 1, "loadout"),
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


INFO_WORDS = 27
ACTIONS = 6
BODY_CLASSES = {0, 0x40000000, 0x60000000, 0x80000000, 0xA0000000}
ANGLES = ("37.9988", "45.9988", "48.9988")
NO_ROSTER = 0x200
# The placeholder rows: every other character is real.
PLACEHOLDERS = (0, CHARACTERS - 1)


def float_bits(path, number, text, what):
    try:
        return struct.unpack("<I", struct.pack("<f", float(text)))[0]
    except ValueError:
        raise TableError(f"{path}:{number}: {what} '{text}' is not a number") from None


def actions(path, number, text, what):
    values = [integer(path, number, t, -1, 0x7FFF, what) for t in text.split()]
    if not 1 <= len(values) <= ACTIONS or values[0] != 0:
        raise TableError(f"{path}:{number}: {what} holds 1-{ACTIONS} actions, 0 first")
    return values + [-1] * (ACTIONS - len(values))


def read_char_info(path, chars):
    """The 27 words of each character's info row; the chains of forms must agree with the
    character groups, so that a form's first recorded form is its group's head."""
    out = []
    for number, row in rows(path):
        ident = integer(path, number, row["id"], 0, CHARACTERS - 1, "id")
        if ident != len(out):
            raise TableError(f"{path}:{number}: character {ident} out of order (expected {len(out)})")
        variants = integer(path, number, row["variants"], 2, 3, "variants")
        word1 = (variants | integer(path, number, row["byte1"], 2, 6, "byte1") << 8
                 | integer(path, number, row["byte2"], 0, 9, "byte2") << 16)
        prev = integer(path, number, row["prev"], 0, CHARACTERS - 1, "prev")
        nxt = integer(path, number, row["next"], 0, CHARACTERS - 1, "next")
        body = integer(path, number, row["body"], 0, 0xFFFFFFFF, "body")
        if body not in BODY_CLASSES:
            raise TableError(f"{path}:{number}: body class 0x{body:X} is not one of the five")
        flags = integer(path, number, row["flags"], 0, 0xFFFFFFFF, "flags")
        if bool(flags & NO_ROSTER) != (ident == CHARACTERS - 1):
            raise TableError(f"{path}:{number}: flag 0x200 belongs to character {CHARACTERS - 1} alone")
        if row["angle"] not in ANGLES:
            raise TableError(f"{path}:{number}: angle {row['angle']} is not one of {', '.join(ANGLES)}")
        words = ([integer(path, number, row["class"], 0, 0xFFFFFFFF, "class"), word1, prev, nxt, body,
                  integer(path, number, row["word5"], 0, 0xFFFF, "word5"), flags]
                 + actions(path, number, row["actions0"], "actions0")
                 + actions(path, number, row["actions1"], "actions1")
                 + [float_bits(path, number, row["angle"], "angle")]
                 + [integer(path, number, row[f"word{w}"], 0, 0xFFFF, f"word{w}") for w in range(20, 26)]
                 + [float_bits(path, number, row["word26"], "word26")])
        out.append({"line": number, "words": words})
    if len(out) != CHARACTERS:
        raise TableError(f"{path}: {len(out)} rows, expected {CHARACTERS}")
    for ident, info in enumerate(out):
        check_base(path, ident, info, chars)
    for ident, info in enumerate(out):
        check_links(path, ident, info, out, chars)
    return out


def check_base(path, ident, info, chars):
    # The base of a form: its fixed base, else its first recorded form, else itself.
    group = chars[ident]["group"]
    base = FIXED_BASES.get(ident, info["words"][2] or ident)
    if group and base != group[0]:
        raise TableError(f"{path}:{info['line']}: the base {base} of {ident} is not its group's head {group[0]}")


def check_links(path, ident, info, infos, chars):
    group = chars[ident]["group"]
    for link, back, what in ((info["words"][2], 3, "prev"), (info["words"][3], 2, "next")):
        if link and (link not in group or link == ident):
            raise TableError(f"{path}:{info['line']}: {what} {link} of {ident} is not another form of its group")
        if link and infos[link]["words"][back] != ident:
            raise TableError(f"{path}:{info['line']}: {what} {link} of {ident} does not link back")


LADDER_SUB_MODES = 7
LADDER_ROWS = 6
LADDER_CHOICES = 3
LADDER_KINDS = {"one": 0, "partner": 0x40000000, "second": 0x20000000}


def read_ladders(path):
    out = [[None] * LADDER_ROWS for _ in range(LADDER_SUB_MODES)]
    for number, row in rows(path):
        sub = integer(path, number, row["sub_mode"], 1, LADDER_SUB_MODES, "sub-mode")
        index = integer(path, number, row["row"], 0, LADDER_ROWS - 1, "row")
        if out[sub - 1][index] is not None:
            raise TableError(f"{path}:{number}: sub-mode {sub} row {index} given twice")
        if row["kind"] not in LADDER_KINDS:
            raise TableError(f"{path}:{number}: kind '{row['kind']}' is not one of {', '.join(LADDER_KINDS)}")
        kind = LADDER_KINDS[row["kind"]]
        choices = [[integer(path, number, t, 1, CHARACTERS - 2, "character") for t in c.split()]
                   for c in row["choices"].split("/")]
        if not 1 <= len(choices) <= LADDER_CHOICES:
            raise TableError(f"{path}:{number}: a row holds 1-{LADDER_CHOICES} choices")
        ids = 1 if kind == 0 else 2
        if any(len(c) != ids for c in choices):
            raise TableError(f"{path}:{number}: a choice of kind {row['kind']} holds {ids} ids")
        out[sub - 1][index] = (kind, [c + [0] * (2 - len(c)) for c in choices])
    for sub, ladder in enumerate(out, start=1):
        if None in ladder:
            raise TableError(f"{path}: sub-mode {sub} row {ladder.index(None)} is missing")
    return out


def read_voice_pairs(path):
    out = []
    for number, row in rows(path):
        pair = [integer(path, number, row[k], 0, 9999, k) for k in ("number", "word3", "word4")]
        a = integer(path, number, row["a"], 1, CHARACTERS - 1, "character a")
        b = integer(path, number, row["b"], 1, CHARACTERS - 1, "character b")
        out.append((pair[0], a, b, pair[1], pair[2]))
    return out


COSTUMES = 4


def read_chain_costumes(path):
    """(extra node count, enable word) per character and costume, every pair once."""
    table = {}
    for number, row in rows(path):
        key = (integer(path, number, row["character"], 0, CHARACTERS - 1, "character"),
               integer(path, number, row["costume"], 0, COSTUMES - 1, "costume"))
        if key in table:
            raise TableError(f"{path}:{number}: character {key[0]} costume {key[1]} given twice")
        table[key] = (integer(path, number, row["extra"], 0, 255, "extra"),
                      integer(path, number, row["enable"], 0, 0x7FFFFFFF, "enable"))
    missing = [key for key in ((c, k) for c in range(CHARACTERS) for k in range(COSTUMES)) if key not in table]
    if missing:
        raise TableError(f"{path}: character {missing[0][0]} costume {missing[0][1]} is missing")
    return [[table[(c, k)] for k in range(COSTUMES)] for c in range(CHARACTERS)]


LFO_POINTS = 128


def read_lfo_random(path):
    """The random LFO waveform: one level per index 0..127, in order."""
    out = []
    for number, row in rows(path):
        index = integer(path, number, row["index"], 0, LFO_POINTS - 1, "index")
        if index != len(out):
            raise TableError(f"{path}:{number}: index {index} out of order")
        out.append(integer(path, number, row["value"], -4096, 4096, "value"))
    if len(out) != LFO_POINTS:
        raise TableError(f"{path}: {len(out)} values, {LFO_POINTS} wanted")
    return out


BGM_NAMES = 47
BGM_NAME_RE = re.compile(r"^(MENU|STG|KAIWA)_[A-Z0-9_]{1,24}$")


def read_bgm_names(path):
    """The music names by index 0..46, in order, each once."""
    out = []
    for number, row in rows(path):
        index = integer(path, number, row["index"], 0, BGM_NAMES - 1, "index")
        if index != len(out):
            raise TableError(f"{path}:{number}: index {index} out of order")
        name = row["name"]
        if not BGM_NAME_RE.match(name):
            raise TableError(f"{path}:{number}: name '{name}' is not MENU_, STG_ or KAIWA_ and upper case")
        if name in out:
            raise TableError(f"{path}:{number}: name '{name}' repeats")
        out.append(name)
    if len(out) != BGM_NAMES:
        raise TableError(f"{path}: {len(out)} names, {BGM_NAMES} wanted")
    return out


CAM_TRACK_ROWS, CAM_TRACK_COLUMNS = 15, 14
ARENA_ROWS, ARENA_COLUMNS = 31, 6
STRENGTH_OPTIONS = 8
BOOST_BANDS = 4


def read_boost_curve(path):
    """The boost curve in the game's order: the four thresholds, then the duration rows 0
    and 1, then the power rows 0 and 1, each over bands 0-3 (single-precision bits)."""
    bands = read_float_rows(path, "band", BOOST_BANDS, 5)
    return [band[column] for column in range(5) for band in bands]


def read_keyed_rows(path, key, count, width, value):
    """Rows in key order 0..count-1, each of width values after the key, converted by
    value(path, number, text, column)."""
    out = []
    for number, row in rows(path):
        index = integer(path, number, row[key], 0, count - 1, key)
        if index != len(out):
            raise TableError(f"{path}:{number}: {key} {index} out of order")
        values = [(name, v) for name, v in row.items() if name != key]
        if len(values) != width:
            raise TableError(f"{path}:{number}: {width} values wanted")
        out.append([value(path, number, v, name) for name, v in values])
    if len(out) != count:
        raise TableError(f"{path}: {len(out)} rows, {count} wanted")
    return out


def read_float_rows(path, key, count, width):
    """Rows of floats (as their single-precision bits) in key order."""
    return read_keyed_rows(path, key, count, width, float_bits)


CPU_LEVEL_TABLES = 9
CPU_LEVEL_ROWS = 16


def read_cpu_tables(path):
    """The computer players' level tables (rows of 16 bytes in address order) and every
    character's reach in hundredths, as single-precision bits."""
    levels, reach = [], []
    for number, row in rows(path):
        table, index = row["table"], integer(path, number, row["index"], 0, CHARACTERS - 1, "index")
        values = row["values"].split()
        if table == "level":
            if index != len(levels) or len(values) != CPU_LEVEL_ROWS:
                raise TableError(f"{path}:{number}: level table {index} out of order or not {CPU_LEVEL_ROWS} bytes")
            levels.append([integer(path, number, v, 0, 255, "level byte") for v in values])
        elif table == "reach":
            if index != len(reach) or len(values) != 1:
                raise TableError(f"{path}:{number}: reach {index} out of order or not one value")
            reach.append(float_bits(path, number, values[0], "reach"))
        else:
            raise TableError(f"{path}:{number}: table '{table}' is neither level nor reach")
    if len(levels) != CPU_LEVEL_TABLES or len(reach) != CHARACTERS:
        raise TableError(f"{path}: {CPU_LEVEL_TABLES} level tables and {CHARACTERS} reach rows wanted")
    return levels, reach


COMPANION_ROWS = 8
COMPANIONS_EACH = 2
COMPANION_RULES = 2


def read_companions(path):
    """The companion rows: character, up to two companion characters, their marks, the rule."""
    out = []
    for number, row in rows(path):
        character = integer(path, number, row["character"], 1, CHARACTERS - 1, "character")
        if any(c == character for c, _, _, _ in out):
            raise TableError(f"{path}:{number}: character {character} has a row already")
        ids = [integer(path, number, t, 1, CHARACTERS - 1, "companion") for t in row["companions"].split()]
        if not 1 <= len(ids) <= COMPANIONS_EACH:
            raise TableError(f"{path}:{number}: 1 to {COMPANIONS_EACH} companions wanted")
        marks = integer(path, number, row["marks"], 0, 0xFFFFFFFF, "marks")
        rule = integer(path, number, row["rule"], 0, COMPANION_RULES - 1, "rule")
        out.append((character, ids, marks, rule))
    if len(out) > COMPANION_ROWS:
        raise TableError(f"{path}: {len(out)} rows, at most {COMPANION_ROWS}")
    return out


PART_STEPS = {"remap": 0, "finish": 1, "sub": 2, "only": 3, "after": 4}
PART_KINDS = {"none": 0, "common": 1, "one": 2, "keep2": 3, "keep3": 4, "same": 5, "swap01": 6, "ready1": 7,
              "bits600": 8, "char67": 9, "zero": 10, "ready_common": 11, "wide70": 12, "hide4": 13, "rows": 14}
PART_CLASSES = (0x40, 0x80, 0x800)


def read_part_presets(path):
    """The character layer: rules (character, layer, step, kind) and part rows (character, layer,
    step, mode, costume, class, shown codes' bits, hidden codes' bits)."""
    rules, part_rows = [], []
    def codes(number, text):
        bits = 0
        for t in text.split():
            bits |= 1 << integer(path, number, t, 0, 15, "code")
        return bits
    for number, row in rows(path):
        character = integer(path, number, row["character"], 0, CHARACTERS - 1, "character")
        if row["layer"] not in ("a", "b"):
            raise TableError(f"{path}:{number}: layer a or b wanted")
        layer = 0 if row["layer"] == "a" else 1
        step, _, kind = row["step"].partition(":")
        if step not in PART_STEPS:
            raise TableError(f"{path}:{number}: step {step!r} unknown")
        if kind:
            if kind not in PART_KINDS:
                raise TableError(f"{path}:{number}: kind {kind!r} unknown")
            rules.append((character, layer, PART_STEPS[step], PART_KINDS[kind]))
            continue
        mode = integer(path, number, row["mode"], -1, 15, "mode")
        part_class = integer(path, number, row["class"], 0, 0xFFFF, "class")
        if part_class not in PART_CLASSES:
            raise TableError(f"{path}:{number}: class {part_class:#x} unknown")
        costume = integer(path, number, row["costume"], -1, 3, "costume")
        part_rows.append((character, layer, PART_STEPS[step], mode, costume, part_class,
                          codes(number, row["show"]), codes(number, row["hide"])))
    return rules, part_rows


FIGHTER_TRAITS = {"pair_switch": 0x1, "no_escape": 0x2, "no_guard": 0x4, "fixed_knockout": 0x8,
                  "hosted_throws": 0x10, "no_event_camera": 0x20, "four_families": 0x40, "wide_finish": 0x80,
                  "near_intro": 0x100, "mid_intro": 0x200, "finish_unsnaps": 0x400}


def read_fighter_traits(path):
    """Rows (character, trait bits); each character once."""
    out, seen = [], set()
    for number, row in rows(path):
        character = integer(path, number, row["character"], 0, CHARACTERS - 1, "character")
        if character in seen:
            raise TableError(f"{path}:{number}: character {character} twice")
        seen.add(character)
        bits = 0
        for name in row["traits"].split():
            if name not in FIGHTER_TRAITS:
                raise TableError(f"{path}:{number}: trait {name!r} unknown")
            bits |= FIGHTER_TRAITS[name]
        out.append((character, bits))
    return out


BUTTON_PRESETS = 3
BUTTON_PRESET_WORDS = 10


def read_button_presets(path):
    """The button presets in preset order, ten words each."""
    def word(path, number, text, column):
        return integer(path, number, text, 0, 0xFFFFFFFF, column)
    return read_keyed_rows(path, "preset", BUTTON_PRESETS, BUTTON_PRESET_WORDS, word)


def float_rows(table):
    return ",\n".join("    {" + ", ".join(f"0x{w:08X}u" for w in row) + "}" for row in table)


SYS_FLAGS = 1408
FLAG_SETS = ("default", "mode0", "mode1")


def read_default_flags(path):
    out = {name: [] for name in FLAG_SETS}
    for number, row in rows(path):
        if row["set"] not in out:
            raise TableError(f"{path}:{number}: set '{row['set']}' is not one of {', '.join(FLAG_SETS)}")
        first = integer(path, number, row["first"], 0, SYS_FLAGS - 1, "flag")
        last = integer(path, number, row["last"], first, SYS_FLAGS - 1, "last flag")
        out[row["set"]].append((first, last))
    return out


RANK_ROWS = {"character": 3, "overall": 10}
RANK_NAME_RE = re.compile(r"^[A-Z]{3}$")


def read_rank_defaults(path):
    out = {name: [] for name in RANK_ROWS}
    for number, row in rows(path):
        table = row["table"]
        if table not in out:
            raise TableError(f"{path}:{number}: table '{table}' is not character or overall")
        position = integer(path, number, row["position"], 0, RANK_ROWS[table] - 1, "position")
        if position != len(out[table]):
            raise TableError(f"{path}:{number}: position {position} out of order")
        if not RANK_NAME_RE.match(row["name"]):
            raise TableError(f"{path}:{number}: name '{row['name']}' is not three upper-case letters")
        score = integer(path, number, row["score"], 0, 0x7FFFFFFF, "score")
        if out[table] and score > out[table][-1][1]:
            raise TableError(f"{path}:{number}: the ranking is not sorted from the highest score down")
        low = 1 if table == "overall" else 0
        character = integer(path, number, row["character"], low, CHARACTERS - 1 if low else 0, "character")
        out[table].append((row["name"], score, character))
    for table, count in RANK_ROWS.items():
        if len(out[table]) != count:
            raise TableError(f"{path}: {len(out[table])} {table} rows, expected {count}")
    return out


REWARD_TIERS = 6
REWARD_TIER_ITEMS = 31
REWARD_GRADES = 4
REWARD_RULES = 50
REWARD_ITEMS = 252


def read_reward_items(path):
    tiers = [None] * REWARD_TIERS
    grades = [None] * REWARD_GRADES
    for number, row in rows(path):
        kind = row["kind"]
        if kind not in ("tier", "grade"):
            raise TableError(f"{path}:{number}: kind '{kind}' is not tier or grade")
        table, width, low = (tiers, REWARD_TIER_ITEMS, 1) if kind == "tier" else (grades, REWARD_RULES, 0)
        index = integer(path, number, row["row"], 0, len(table) - 1, kind)
        if table[index] is not None:
            raise TableError(f"{path}:{number}: {kind} {index} given twice")
        items = [integer(path, number, t, low, REWARD_ITEMS, "item") for t in row["items"].split()]
        if len(items) > width or (kind == "grade" and len(items) != width):
            raise TableError(f"{path}:{number}: a {kind} row holds {'up to ' if kind == 'tier' else ''}{width} items")
        table[index] = items + [0] * (width - len(items))
    for kind, table in (("tier", tiers), ("grade", grades)):
        if None in table:
            raise TableError(f"{path}: {kind} {table.index(None)} is missing")
    return tiers, grades


UNLOCK_KINDS = {"0": (0, 348, 423), "2": (2, 668, 768), "3": (3, 770, 854), "step": (5, 0, 855)}
UNLOCK_CONDITIONS = {"percent": (0, 0, 100), "flag": (1, 0, 855), "choice": (2, 320, 325),
                     "counter": (3, 0, 7008), "sysflag": (4, 0, SYS_FLAGS - 1)}


def read_unlock_rules(path):
    out = []
    for number, row in rows(path):
        if row["kind"] not in UNLOCK_KINDS:
            raise TableError(f"{path}:{number}: kind '{row['kind']}' is not one of {', '.join(UNLOCK_KINDS)}")
        kind, low, high = UNLOCK_KINDS[row["kind"]]
        ident = integer(path, number, row["id"], low, high, "unlock id")
        if row["condition"] not in UNLOCK_CONDITIONS:
            raise TableError(f"{path}:{number}: condition '{row['condition']}' is not one of "
                             f"{', '.join(UNLOCK_CONDITIONS)}")
        condition, low, high = UNLOCK_CONDITIONS[row["condition"]]
        value = integer(path, number, row["a"], low, high, row["condition"])
        if condition == 3 and value % 4:
            raise TableError(f"{path}:{number}: counter offset {value} is not a word's")
        out.append((kind, ident, condition, value))
    return out


SAVE_KEY_BYTES = 16
SAVE_SCRAMBLE_BYTES = 2
SAVE_DETAIL_CHARS = 203
SAVE_DETAIL_RE = re.compile(r"^[ -~]+$")


def hex_bytes(path, number, text, count, what):
    if not re.fullmatch(r"[0-9a-f]+", text) or len(text) != 2 * count:
        raise TableError(f"{path}:{number}: {what} '{text}' is not {count} bytes in lower-case hex")
    return list(bytes.fromhex(text))


def read_save_constants(path):
    """The savedata key, the scramble bytes and the detail text, each once."""
    out = {}
    for number, row in rows(path):
        name, value = row["name"], row["value"]
        if name in out:
            raise TableError(f"{path}:{number}: '{name}' repeats")
        if name == "key":
            out[name] = hex_bytes(path, number, value, SAVE_KEY_BYTES, "key")
        elif name == "scramble":
            out[name] = hex_bytes(path, number, value, SAVE_SCRAMBLE_BYTES, "scramble")
        elif name == "detail":
            if len(value) != SAVE_DETAIL_CHARS or not SAVE_DETAIL_RE.match(value):
                raise TableError(f"{path}:{number}: the detail is not {SAVE_DETAIL_CHARS} printable characters")
            out[name] = value
        else:
            raise TableError(f"{path}:{number}: '{name}' is not key, scramble or detail")
    for name in ("key", "scramble", "detail"):
        if name not in out:
            raise TableError(f"{path}: no {name}")
    return out


def save_source(save):
    def byte_list(values):
        return ", ".join(f"0x{b:02X}" for b in values)
    return f"""// Written from game/data/save_constants.csv by make_game_tables.py; do not edit.
#include "network/save_constants.h"

extern "C" {{

const uint8_t kSaveKey[kSaveKeyBytes] = {{{byte_list(save["key"])}}};
const uint8_t kSaveScramble[kSaveScrambleBytes] = {{{byte_list(save["scramble"])}}};
const char kSaveDetailText[kSaveDetailChars + 1] = {c_text(save["detail"])};

}}
"""


def read_roster_names(path, chars):
    """The display names by code: every code one of characters.csv's, once; the other forms
    paired both ways."""
    codes = {char["code"] for char in chars[1:]}
    names = {}
    lines = {}
    for number, row in rows(path):
        code = row["code"]
        if code not in codes:
            raise TableError(f"{path}:{number}: code '{code}' is not a character's code")
        if code in names:
            raise TableError(f"{path}:{number}: code '{code}' repeats the code of line {lines[code]}")
        if not row["name"].strip():
            raise TableError(f"{path}:{number}: an empty name")
        names[code] = (row["name"], row["other_form"], integer(path, number, row["extra"], 0, 1, "extra"))
        lines[code] = number
    extra = sum(1 for _, _, e in names.values() if e)
    if len(names) - extra != ROSTER_ROWS or extra != EXTRA_NAMES:
        raise TableError(f"{path}: {len(names) - extra} roster rows and {extra} extra names, "
                         f"expected {ROSTER_ROWS} and {EXTRA_NAMES}")
    for code, (_, other, _) in names.items():
        if not other:
            continue
        if other == code or other not in names or names[other][1] != code:
            raise TableError(f"{path}:{lines[code]}: other form '{other}' of '{code}' is not paired back")
    pairs = sum(1 for _, other, _ in names.values() if other) // 2
    if pairs != FORM_PAIRS:
        raise TableError(f"{path}: {pairs} pairs of forms, expected {FORM_PAIRS}")
    return [(code, name, other, extra) for code, (name, other, extra) in names.items()]


def roster_source(chars, roster):
    """The host's table of display names and the codes by character number."""
    lines = [
        "// Written by make_game_tables.py from characters.csv and roster_names.csv; do not edit.",
        '#include "roster_table.h"', "", "namespace talvok {", "",
        "const std::array<const char*, kCharacterCodes> kCharacterCodeTable = {",
    ]
    lines += [f"    {c_text(char['code'])}," for char in chars]
    lines += ["};", "", "const std::array<RosterRow, kRosterTableRows> kRosterTable = {{"]
    lines += [f"    {{{c_text(code)}, {c_text(name)}, {c_text(other)}, {'true' if extra else 'false'}}},"
              for code, name, other, extra in roster]
    lines += ["}};", "", "}  // namespace talvok", ""]
    return "\n".join(lines)


def c_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def flag_rows(ranges):
    return "".join(f"    {{{a}, {b}}},\n" for a, b in ranges)


def rank_rows(entries):
    return "".join(f"    {{{c_text(n)}, {s}, {c}}},\n" for n, s, c in entries)


def item_rows(table):
    return ",\n".join("    {" + ", ".join(map(str, items)) + "}" for items in table)


def ladder_rows(ladders):
    def row(kind, choices):
        padded = choices + [[0, 0]] * (LADDER_CHOICES - len(choices))
        return (f"{{0x{kind:X}u, {len(choices)}, {{" + ", ".join(f"{{{a}, {b}}}" for a, b in padded) + "}}")
    return ",\n".join("    {" + ", ".join(row(k, c) for k, c in ladder) + "}" for ladder in ladders)


def source(chars, pairs, flags, ranks, rewards, unlocks, fixed, infos, ladders, costumes, lfo, bgm, track, arena,
           presets, companions, parts, traits, cpu, strength, boost):
    codes = ",\n".join(f"    {c_text(c['code'])}" for c in chars)
    names = ",\n".join(f"    {c_text(c['name'])}" for c in chars)
    classes = ", ".join(str(c["class"]) for c in chars)
    picks = ", ".join(str(c["pick"]) for c in chars)
    groups = ",\n".join("    {" + ", ".join(str(g) for g in (c["group"] + [0] * GROUP_SIZE)[:GROUP_SIZE]) + "}"
                        for c in chars)
    variants = ", ".join(str(sum(1 << v for v in c["names"])) for c in chars)
    loadouts = ", ".join(str(c["loadout"]) for c in chars)
    info_rows = ",\n".join("    {" + ", ".join(f"0x{w & 0xFFFFFFFF:X}u" for w in i["words"]) + "}" for i in infos)
    empty = [ID_LIST_END]
    id_names = ",\n".join("    {" + ", ".join(id_list(c["names"].get(v, empty)) for v in range(7)) + "}"
                           for c in chars)
    fixed_rows = "".join(f"    {{{p}, {id_list(codes)}}},\n" for p, codes in fixed)
    unlock_rows = "".join(f"    {{{k}, {i}, {c}, {a}}},\n" for k, i, c, a in unlocks)
    pair_rows = "".join(f"    {{{', '.join(map(str, p))}}},\n" for p in pairs)
    bgm_rows = ",\n".join("    " + c_text(n) for n in bgm)
    companion_rows = "".join(
        f"    {{{c}, {len(ids)}, {{{', '.join(map(str, (ids + [0])[:COMPANIONS_EACH]))}}}, 0x{m:X}u, {r}}},\n"
        for c, ids, m, r in companions)
    part_rule_rows = "".join(f"    {{{c}, {l}, {st}, {k}, 0}},\n" for c, l, st, k in parts[0])
    part_rows = "".join(f"    {{{c}, {l}, {st}, {m}, {co}, 0x{cl:X}, 0x{sh:X}, 0x{hi:X}, 0}},\n"
                        for c, l, st, m, co, cl, sh, hi in parts[1])
    trait_rows = "".join(f"    {{{c}, 0, 0x{b:X}u}},\n" for c, b in traits)
    preset_rows = ",\n".join("    {" + ", ".join(f"0x{w:X}u" for w in row) + "}" for row in presets)
    cpu_levels = ",\n".join("    {" + ", ".join(str(b) for b in row) + "}" for row in cpu[0])
    cpu_reach = ",\n".join(f"    {{0x{r:X}u, 0}}" for r in cpu[1])
    costume_rows = ",\n".join("    {" + ", ".join(f"{{{e}, {n}}}" for e, n in row) + "}" for row in costumes)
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

const uint8_t kGdCharNameVariants[kGdCharacters] = {{{variants}}};

const int16_t kGdCharLoadouts[kGdCharacters] = {{{loadouts}}};

const uint32_t kGdCharInfo[kGdCharacters][kGdCharInfoWords] = {{
{info_rows}}};

const GdLadderRow kGdLadders[kGdLadderSubModes][kGdLadderRows] = {{
{ladder_rows(ladders)}}};

const IdList kGdCharIdNames[kGdCharacters][kGdNameVariants] = {{
{id_names}}};

const GdFixedName kGdFixedNames[kGdFixedNameCount] = {{
{fixed_rows}}};

const GdVoicePair kGdVoicePairs[] = {{
{pair_rows}    {{0, 0, 0, 0, 0}}}};

const GdFlagRange kGdDefaultFlags[] = {{
{flag_rows(flags["default"])}}};
const uint32_t kGdDefaultFlagRows = {len(flags["default"])};
const GdFlagRange kGdNewGameFlags0[] = {{
{flag_rows(flags["mode0"])}}};
const uint32_t kGdNewGameFlagRows0 = {len(flags["mode0"])};
const GdFlagRange kGdNewGameFlags1[] = {{
{flag_rows(flags["mode1"])}}};
const uint32_t kGdNewGameFlagRows1 = {len(flags["mode1"])};

const uint8_t kGdRewardTiers[kGdTiers][kGdRewardTierItems] = {{
{item_rows(rewards[0])}}};
const uint8_t kGdRewardGrades[kGdGrades][kGdRewardRules] = {{
{item_rows(rewards[1])}}};

const GdUnlockRule kGdUnlockRules[] = {{
{unlock_rows}    {{-1, 0, 0, 0}}}};

const GdRankDefault kGdRankCharacter[kGdRankCharacterEntries] = {{
{rank_rows(ranks["character"])}}};
const GdRankDefault kGdRankOverall[kGdRankOverallEntries] = {{
{rank_rows(ranks["overall"])}}};

const GdChainCostume kGdChainCostumes[kGdCharacters][kGdCostumes] = {{
{costume_rows}}};

const int16_t kGdZqvLfoRandom[kGdZqvLfoPoints] = {{{", ".join(map(str, lfo))}}};

const char* const kGdBgmNameTable[kGdBgmNames] = {{
{bgm_rows}}};

const uint32_t kGdCamTrack[kGdCamTrackRows][kGdCamTrackColumns] = {{
{float_rows(track)}}};

const uint32_t kGdArenaBoxes[kGdArenaRows][kGdArenaColumns] = {{
{float_rows(arena)}}};

const uint32_t kGdStrengthFactors[kGdStrengthOptions] = {{{", ".join(f"0x{row[0]:08X}u" for row in strength)}}};

const uint32_t kGdBoostCurve[kGdBoostCurveWords] = {{{", ".join(f"0x{w:08X}u" for w in boost)}}};

const uint8_t kGdCpuLevels[kGdCpuLevelTables][kGdCpuLevelRows] = {{
{cpu_levels}}};

const uint32_t kGdCpuReach[kGdCharacters][2] = {{
{cpu_reach}}};

const uint32_t kGdButtonPresets[kGdButtonPresetCount][kGdButtonPresetWords] = {{
{preset_rows}}};

const ChrCompanionRow kGdCompanions[] = {{
{companion_rows}    {{0, 0, {{0, 0}}, 0, 0}}}};

const ChrPartRule kGdPartRules[] = {{
{part_rule_rows}    {{-1, 0, 0, 0, 0}}}};

const ChrPartRow kGdPartRows[] = {{
{part_rows}    {{-1, 0, 0, 0, 0, 0, 0, 0, 0}}}};

const ChrTraitRow kGdFighterTraits[] = {{
{trait_rows}    {{-1, 0, 0}}}};

}}
"""


MODE3_RULES = 56
MODE3_SLOTS = 64
MODE3_BRACKET_COUNTS = (2, 4, 6, 8, 12, 16, 32, 53)
MODE3_SETS = 479
DIFFICULTIES, DIFFICULTY_STEPS = 12, 11


def read_mode3(data):
    """The mode-3 rules' read-only tables: availability, brackets, knockout wins, fixed sets and
    the computer level bytes."""
    path = os.path.join(data, "mode3_availability.csv")
    available = []
    for number, row in rows(path):
        rule = integer(path, number, row["rule"], 0, MODE3_RULES - 1, "rule")
        if any(rule == a[0] for a in available):
            raise TableError(f"{path}:{number}: rule {rule} listed twice")
        available.append((rule, integer(path, number, row["prerequisite"], -1, MODE3_RULES - 1, "prerequisite"),
                          integer(path, number, row["count"], -1, MODE3_RULES, "count"),
                          integer(path, number, row["flags"], 0, 0xFF, "flags")))
    path = os.path.join(data, "mode3_brackets.csv")
    brackets = {}
    for number, row in rows(path):
        count = integer(path, number, row["count"], 0, MODE3_SLOTS, "count")
        slots = row["slots"]
        if count not in MODE3_BRACKET_COUNTS or count in brackets:
            raise TableError(f"{path}:{number}: count {count} is not one of {MODE3_BRACKET_COUNTS} or repeats")
        if len(slots) != MODE3_SLOTS or any(c not in "012" for c in slots):
            raise TableError(f"{path}:{number}: slots must be {MODE3_SLOTS} digits 0-2")
        if sum(c != "0" for c in slots) != count:
            raise TableError(f"{path}:{number}: {count} used slots wanted")
        brackets[count] = [int(c) for c in slots]
    if len(brackets) != len(MODE3_BRACKET_COUNTS):
        raise TableError(f"{path}: a row for each of {MODE3_BRACKET_COUNTS} wanted")
    path = os.path.join(data, "mode3_knockout_wins.csv")
    wins = [(integer(path, n, r["count"], 0, MODE3_SLOTS, "count"), integer(path, n, r["wins"], 0, 127, "wins"))
            for n, r in rows(path)]
    path = os.path.join(data, "mode3_fixed_sets.csv")
    fixed = [integer(path, n, r["set"], 0, MODE3_SETS - 1, "set") for n, r in rows(path)]
    if len(fixed) != 4:
        raise TableError(f"{path}: four sets wanted")
    levels = read_keyed_rows(os.path.join(data, "mode3_difficulty.csv"), "difficulty", DIFFICULTIES, DIFFICULTY_STEPS,
                             lambda path, number, text, name: integer(path, number, text, -128, 127, name))
    return {"available": available, "brackets": brackets, "wins": wins, "fixed": fixed, "levels": levels}


def mode3_source(m):
    available = "".join(f"    {{{r}, {p}, {c}, 0x{f:X}u}},\n" for r, p, c, f in m["available"])
    counts = ", ".join(str(c) for c in MODE3_BRACKET_COUNTS)
    slots = ",\n".join("    {" + ", ".join(str(v) for v in m["brackets"][c]) + "}" for c in MODE3_BRACKET_COUNTS)
    wins = ", ".join(f"{{{c}, {w}}}" for c, w in m["wins"])
    levels = ",\n".join("    {" + ", ".join(str(v) for v in row) + "}" for row in m["levels"])
    return f"""
extern "C" {{

const GdMode3Availability kGdMode3Availability[] = {{
{available}    {{-1, -1, -1, 0}}}};

const int32_t kGdMode3BracketCounts[kGdMode3Brackets] = {{{counts}}};

const uint8_t kGdMode3BracketSlots[kGdMode3Brackets][kGdMode3Slots] = {{
{slots}}};

const GdMode3KnockoutWins kGdMode3KnockoutWins[kGdMode3KnockoutRows] = {{{wins}}};

const int16_t kGdMode3FixedSets[kGdMode3FixedSetCount] = {{{", ".join(str(s) for s in m["fixed"])}}};

const int8_t kGdDifficultyLevels[kGdDifficulties][kGdDifficultySteps] = {{
{levels}}};

}}
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True, help="the folder of the CSV files")
    parser.add_argument("--out")
    parser.add_argument("--save-out", help="the save data's constants")
    parser.add_argument("--roster-out", help="the host's display names (written alone when given)")
    args = parser.parse_args()
    if not args.roster_out and not (args.out and args.save_out):
        parser.error("--out and --save-out, or --roster-out, are needed")
    try:
        chars = read_characters(os.path.join(args.data, "characters.csv"))
        roster = read_roster_names(os.path.join(args.data, "roster_names.csv"), chars)
        if args.roster_out:
            write_if_changed(args.roster_out, roster_source(chars, roster))
            return 0
        infos = read_char_info(os.path.join(args.data, "char_info.csv"), chars)
        ladders = read_ladders(os.path.join(args.data, "mode4_ladders.csv"))
        pairs = read_voice_pairs(os.path.join(args.data, "voice_pairs.csv"))
        flags = read_default_flags(os.path.join(args.data, "default_flags.csv"))
        ranks = read_rank_defaults(os.path.join(args.data, "rank_defaults.csv"))
        rewards = read_reward_items(os.path.join(args.data, "reward_items.csv"))
        unlocks = read_unlock_rules(os.path.join(args.data, "unlock_rules.csv"))
        fixed = read_fixed_names(os.path.join(args.data, "fixed_names.csv"))
        costumes = read_chain_costumes(os.path.join(args.data, "chain_costume.csv"))
        lfo = read_lfo_random(os.path.join(args.data, "zqv_lfo_random.csv"))
        bgm = read_bgm_names(os.path.join(args.data, "bgm_names.csv"))
        track = read_float_rows(os.path.join(args.data, "cam_track.csv"), "row", CAM_TRACK_ROWS,
                                CAM_TRACK_COLUMNS)
        arena = read_float_rows(os.path.join(args.data, "arena_boxes.csv"), "stage", ARENA_ROWS, ARENA_COLUMNS)
        presets = read_button_presets(os.path.join(args.data, "button_presets.csv"))
        companions = read_companions(os.path.join(args.data, "companions.csv"))
        parts = read_part_presets(os.path.join(args.data, "part_presets.csv"))
        traits = read_fighter_traits(os.path.join(args.data, "fighter_traits.csv"))
        cpu = read_cpu_tables(os.path.join(args.data, "cpu_tables.csv"))
        strength = read_float_rows(os.path.join(args.data, "strength_factors.csv"), "option", STRENGTH_OPTIONS, 1)
        boost = read_boost_curve(os.path.join(args.data, "boost_curve.csv"))
        save = read_save_constants(os.path.join(args.data, "save_constants.csv"))
        mode3 = read_mode3(args.data)
    except (TableError, OSError) as error:
        print(f"make_game_tables: {error}", file=sys.stderr)
        return 1
    write_if_changed(args.out, source(chars, pairs, flags, ranks, rewards, unlocks, fixed, infos, ladders,
                                      costumes, lfo, bgm, track, arena, presets, companions, parts,
                                      traits, cpu, strength, boost) + mode3_source(mode3))
    write_if_changed(args.save_out, save_source(save))
    return 0


if __name__ == "__main__":
    sys.exit(main())
