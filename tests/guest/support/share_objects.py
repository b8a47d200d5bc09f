#!/usr/bin/env python3
"""The objects of several guest test programs made ready to link into one shared image.

Each program's own objects are copied with its test_main renamed to <program>__test_main, so
that one image holds every program's entry. A global name that several programs define
apart (not weak) is allowed only for zeroed data of one size (the same buffer each program declares for
the host to fill): all but the largest are made weak, so that every program's references
meet in one buffer that is large enough for each, and that one moves from its program's
zeroed data (which the image lays over the other programs') to the zeroed data they share
(section .shared_bss.<name>). Any other name defined twice stops the build with the names and objects, and so does a
program's definition that stands in for one of the libraries' (it would stand in for every
program of the image): such a program keeps an image of its own.

The image's linker script is its template with three marked lines replaced. The first takes
the libraries' code, each member's in a slot that ends at the next multiple of 64 bytes: an
edit that grows a member's code by less than its slot's slack moves no other member's, so the
generator rewrites only the units that hold what changed (behind an edit every function moved,
and every image compiled all the units behind it again). The other two take the zeroed data
that programs of several folders name (such buffers, and the objects those folders share)
and their segments. Each piece is laid from the furthest start of the folders that name it,
which then start behind it, the smallest first: a folder so starts behind the pieces it
names only, and a large piece of some folders does not push the small pieces of others up.

Usage: share_objects.py --nm NM --objcopy OBJCOPY --readelf READELF --stamp FILE
                        --script-template IN --script OUT --sections-mark LINE
                        --segments-mark LINE --code-mark LINE [--library ARCHIVE]...
                        (--object OWNER FOLDERS SOURCE COPY)...
OWNER is the program's name, or "-" for an object that several programs share; FOLDERS the
folders of the programs that link it, separated by commas.
"""
import argparse
import collections
import os
import subprocess
import sys


def defined_globals(nm, path):
    """(name, type, size) of every global symbol the object defines."""
    out = subprocess.run([nm, "--defined-only", "-g", "-S", path], check=True,
                         capture_output=True, text=True).stdout
    symbols = []
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 4:
            symbols.append((fields[3], fields[2], int(fields[1], 16)))
        elif len(fields) == 3:
            symbols.append((fields[2], fields[1], 0))
    return symbols


def section_sizes(readelf, path):
    """Size of every named section of the object."""
    out = subprocess.run([readelf, "-W", "-S", path], check=True, capture_output=True,
                         text=True).stdout
    sizes = {}
    for line in out.splitlines():
        if not line.strip().startswith("[") or "]" not in line:
            continue
        fields = line.split("]", 1)[1].split()
        if len(fields) >= 6 and fields[0] != "Name":
            sizes[fields[0]] = int(fields[4], 16)
    return sizes


def undefined_names(nm, path):
    out = subprocess.run([nm, "--undefined-only", path], check=True, capture_output=True,
                         text=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.split()}


# Bytes: each member's code ends at a multiple of this.
MEMBER_SLOT = 64


def archive_members(readelf, archive):
    """The archive's members in their order."""
    out = subprocess.run([readelf, "-h", archive], check=True, capture_output=True,
                         text=True).stdout
    prefix = f"File: {archive}("
    return [line[len(prefix):-1] for line in out.splitlines() if line.startswith(prefix)]


def code_slots_script(readelf, archives):
    """Each library member's code in a slot of its own, the members in the archives' order."""
    lines = []
    for archive in archives:
        name = os.path.basename(archive)
        for member in archive_members(readelf, archive):
            lines += [f"    *{name}:{member}(.text .text.* .pinned_text.*)",
                      f"    . = ALIGN({MEMBER_SLOT});"]
    return "\n".join(lines)


def several_folders_script(pieces, starts):
    """The sections and segments of the pieces [(size, pattern, folders)], smallest first
    (in the given order among equals), and each folder's start moved behind those it names."""
    sections, segments = [], []
    for number, (_, pattern, folders) in enumerate(sorted(pieces, key=lambda piece: piece[0])):
        start = starts.format(folders[0])
        for folder in folders[1:]:
            start = f"MAX({start}, {starts.format(folder)})"
        name = f"__several_{number}"
        sections += [f"  {name} = ALIGN({start}, 16);",
                     f"  .bss.several.{number} {name} (NOLOAD) : AT({name}) "
                     f"{{ {pattern}  . = MAX(., 4); }} :several_{number}",
                     "  __members_bss_end = MAX(__members_bss_end, .);"]
        sections += [f"  {starts.format(folder)} = .;" for folder in folders]
        segments.append(f"  several_{number} PT_LOAD FLAGS(6);")
    return "\n".join(sections), "\n".join(segments)


def write_script(args, pieces):
    with open(args.script_template, encoding="utf-8") as template:
        text = template.read()
    sections, segments = several_folders_script(pieces, "__folder_{}_start")
    code = code_slots_script(args.readelf, args.library)
    for mark, replacement in ((args.code_mark, code), (args.sections_mark, sections),
                              (args.segments_mark, segments)):
        if text.count(mark + "\n") != 1:
            sys.exit(f"share_objects.py: {args.script_template} has not one line '{mark}'")
        text = text.replace(mark + "\n", replacement + "\n" if replacement else "")
    with open(args.script, "w", encoding="utf-8") as script:
        script.write(text)


def several_folders_pieces(args, definitions, moved, folders_of):
    """(size, input section pattern, folders) of the zeroed data that the programs of more
    than one folder name: each moved buffer (named by the folders of the objects that define
    or use it) and the zeroed data of each object that several folders share."""
    pieces = []
    undefined = {source: undefined_names(args.nm, source)
                 for _, source, _ in args.object} if moved else {}
    for source, names in sorted(moved.items()):
        sizes = section_sizes(args.readelf, source)
        for name in sorted(names):
            namers = {place[1] for place in definitions[name]}
            folders = []
            for _, other, _ in args.object:
                if other in namers or name in undefined[other]:
                    folders += [f for f in folders_of[other] if f not in folders]
            pieces.append((sizes[f".bss.{name}"], f"*(.shared_bss.{name})", folders))
    for owner, source, copy in args.object:
        if owner == "-" and len(folders_of[source]) > 1:
            sizes = section_sizes(args.readelf, source)
            size = sum(size for name, size in sizes.items()
                       if (name == ".bss" or name.startswith(".bss."))
                       and name[len(".bss."):] not in moved[source])
            pattern = "*" + "/".join(copy.split("/")[-3:]) + "(.bss .bss.*)"
            pieces.append((size, pattern, folders_of[source]))
    return pieces


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", required=True)
    parser.add_argument("--objcopy", required=True)
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--stamp", required=True)
    parser.add_argument("--library", action="append", default=[])
    parser.add_argument("--script-template", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--sections-mark", required=True)
    parser.add_argument("--segments-mark", required=True)
    parser.add_argument("--code-mark", required=True)
    parser.add_argument("--object", nargs=4, action="append", default=[],
                        metavar=("OWNER", "FOLDERS", "SOURCE", "COPY"))
    args = parser.parse_args()
    folders_of = {source: folders.split(",") for _, folders, source, _ in args.object}
    args.object = [(owner, source, copy) for owner, _, source, copy in args.object]

    definitions = collections.defaultdict(list)  # name -> [(owner, source, type, size)]
    for owner, source, _ in args.object:
        for name, kind, size in defined_globals(args.nm, source):
            definitions[name].append((owner, source, kind, size))

    faults = []
    weak = collections.defaultdict(set)  # source -> names it defines weak
    moved = collections.defaultdict(set)  # source -> names whose buffer moves to the shared
    for name, places in definitions.items():
        if name == "test_main":
            faults += [f"test_main in {source}, which several programs share"
                       for owner, source, _, _ in places if owner == "-"]
            continue
        # Weak and unique definitions (inline functions, template members) are one thing
        # to the linker already.
        strong = [place for place in places if place[2] not in "WVwvu"]
        if len({source for _, source, _, _ in strong}) < 2:
            continue
        places = strong
        if all(kind in "BC" for _, _, kind, _ in places):
            largest = max(places, key=lambda place: place[3])
            if f".bss.{name}" not in section_sizes(args.readelf, largest[1]):
                faults.append(f"{name} has no section .bss.{name} of its own in {largest[1]}")
            moved[largest[1]].add(name)
            for place in places:
                if place is not largest:
                    weak[place[1]].add(name)
        else:
            faults.append(f"{name} is defined apart in " +
                          ", ".join(f"{source} ({kind}, {size} bytes)"
                                    for _, source, kind, size in places))
    libraries = set()
    for archive in args.library:
        libraries |= {name for name, kind, _ in defined_globals(args.nm, archive)
                      if kind not in "WVwvu"}
    for name in sorted(libraries & definitions.keys()):
        faults += [f"{name} of {source} stands in for the libraries' own"
                   for _, source, kind, _ in definitions[name] if kind not in "WVwvu"]
    owners = {owner for owner, _, _ in args.object if owner != "-"}
    with_entry = {owner for owner, _, _, _ in definitions.get("test_main", [])}
    faults += [f"program {owner} defines no test_main of its own"
               for owner in sorted(owners - with_entry)]
    if faults:
        sys.exit("share_objects.py: the programs cannot share one image:\n  " +
                 "\n  ".join(faults))
    write_script(args, several_folders_pieces(args, definitions, moved, folders_of))

    for owner, source, copy in args.object:
        command = [args.objcopy]
        if owner != "-":
            command.append(f"--redefine-sym=test_main={owner}__test_main")
        command += [f"--weaken-symbol={name}" for name in sorted(weak[source])]
        command += [f"--rename-section=.bss.{name}=.shared_bss.{name}"
                    for name in sorted(moved[source])]
        subprocess.run(command + [source, copy], check=True)
    with open(args.stamp, "w", encoding="utf-8") as stamp:
        stamp.write("\n".join(copy for _, _, copy in args.object) + "\n")


if __name__ == "__main__":
    main()
