#!/usr/bin/env python3
"""Checks that the tree keeps its layers.

1. No library includes a header of a library above it: each room of the host (a folder of
   kelprun/profiles/talvok, or one of hle/, tools/ and mods/) has a layer below, and a file may
   include headers of its own layer or lower ones only. A room without a layer is an error, so a new
   room is placed on purpose.
2. The runtime (kelprun/src, kelprun/include) includes nothing of the profiles.
3. The runtime's sources hold no game address: no literal 0x08800000..0x08FFFFFF but the
   few bounds of the PSP's memory map listed below.

Library sources only: tests, fuzzers and benchmarks may reach wherever their fixtures are.
Prints one line per violation and a count; exits 1 when there is any.
"""
import argparse
import os
import re
import sys

# Layers, lowest first, as docs/layout.md draws them. Rooms of one layer may include each
# other's headers.
LAYERS = [
    ["kelprun", "game_shared"],
    ["guest_addresses"],
    ["pads", "live_switches", "game_state", "hle/psf", "settings", "mods/common", "net/lobby_wire",
     "net/transport"],
    ["hle/kernel"],
    ["hle/display", "hle/system", "hle/audio", "hle/atrac", "hle/disc", "hle/merge", "hle/io",
     "hle/font", "hle/net", "hle/adhoc", "hle/utility", "hle/bgm", "hle/ctrl", "hle/mpeg", "input", "platform",
     "local_play",
     "net/lobby_server", "net/lobby"],
    ["gpu"],
    ["ui", "mods/textures", "mods/meshes", "mods/atmosphere", "mods/reskin", "determinism"],
    ["tools/game_probes", "tools/devtools", "tools/disc_writer", "tools/asset_writer", "training",
     "tools/seq_asm", "tools/sound_writer", "tools/movie_writer"],
    ["replay"],
    ["net/rollback", "net/live_view"],
    ["net/netplay"],
    ["smart_ai"],
    ["capture", "viewer"],
    ["host"],
]

# Upward includes that are known and on their way out: (room, header prefix). An entry the
# tree no longer needs is an error, so the list only shrinks; it is empty now.
ALLOWED_UPWARD = []

# Bounds of the PSP's memory map that the runtime may name.
ALLOWED_ADDRESSES = {
    0x08800000: "start of the user partition",
}

PROFILE = "kelprun/profiles/talvok/"
GROUPED = ("hle", "tools", "mods", "net")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
GAME_ADDRESS = re.compile(r"\b0[xX]08[89A-Fa-f][0-9A-Fa-f]{5}(?![0-9A-Fa-f])")
SOURCE_SUFFIXES = (".c", ".cpp", ".h", ".hpp")
SKIPPED_FOLDERS = {"tests", "fuzz", "bench"}


def room_of(path):
    """The room of a path relative to the root; None outside the layered rooms."""
    if path.startswith(PROFILE):
        parts = path[len(PROFILE):].split("/")
        if len(parts) < 2:
            return None
        if parts[0] in GROUPED:
            return parts[0] + "/" + parts[1] if len(parts) > 2 else None
        return parts[0]
    if path.startswith("kelprun/src/") or path.startswith("kelprun/include/"):
        return "kelprun"
    if path.startswith("game/shared/"):
        return "game_shared"
    return None


def layer_of_room():
    layers = {}
    for index, rooms in enumerate(LAYERS):
        for room in rooms:
            layers[room] = index
    return layers


def header_rooms(root):
    """Each public header prefix ("talvok/gpu", "kelprun") -> its room, and each public header
    ("talvok/mods/mod_file.h") -> its room, for rooms of a group that share one prefix."""
    prefixes = {"kelprun": "kelprun", "shared": "game_shared"}
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [s for s in subfolders if s not in SKIPPED_FOLDERS and not s.startswith("build")]
        relative = os.path.relpath(folder, root).replace(os.sep, "/")
        match = re.search(r"/include/(talvok/[A-Za-z0-9_]+)$", relative)
        if match:
            room = room_of(relative + "/")
            prefixes[match.group(1)] = room
            for name in files:
                prefixes[match.group(1) + "/" + name] = room
    return prefixes


def included_room(header, prefixes):
    if header == "talvok_guest_addresses.h":
        return "guest_addresses"
    parts = header.split("/")
    if len(parts) >= 3 and parts[0] == "talvok":
        return prefixes.get(header, prefixes.get(parts[0] + "/" + parts[1]))
    if len(parts) >= 2:
        return prefixes.get(parts[0])
    return None


def library_sources(root):
    for top in ("kelprun", "game/shared"):
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders[:] = sorted(s for s in subfolders if s not in SKIPPED_FOLDERS)
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/"), path


def check(root):
    layers = layer_of_room()
    prefixes = header_rooms(root)
    problems = []
    unplaced = set()
    used = set()
    for relative, path in library_sources(root):
        room = room_of(relative)
        if room is None:
            continue
        if room not in layers:
            unplaced.add(room)
            continue
        runtime = room == "kelprun"
        with open(path, encoding="utf-8", errors="replace") as handle:
            lines = handle.read().split("\n")
        for number, line in enumerate(lines, start=1):
            where = f"{relative}:{number}"
            if runtime:
                for literal in GAME_ADDRESS.findall(line):
                    if int(literal, 16) not in ALLOWED_ADDRESSES:
                        problems.append(f"{where}: the runtime names the game address {literal}")
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            if runtime and ("profiles/" in header or header.startswith("talvok")):
                problems.append(f"{where}: the runtime includes {header} of the profiles")
                continue
            target = included_room(header, prefixes)
            if target is None or target == room or target not in layers:
                continue
            if layers[target] <= layers[room]:
                continue
            allowance = next((a for a in ALLOWED_UPWARD if room == a[0] and header.startswith(a[1])), None)
            if allowance is None:
                problems.append(f"{where}: {room} includes {header} of {target}, a layer above it")
            else:
                used.add(allowance)
    for room, prefix in ALLOWED_UPWARD:
        if (room, prefix) not in used:
            problems.append(f"{room} no longer includes {prefix}*: remove it from ALLOWED_UPWARD")
    for room in sorted(unplaced):
        problems.append(f"{PROFILE}{room}: the room has no layer in {os.path.basename(__file__)}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the source tree")
    args = parser.parse_args()
    problems = check(args.root)
    for problem in problems:
        print(problem)
    print(f"{len(problems)} layering violations")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
