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

Usage: share_objects.py --nm NM --objcopy OBJCOPY --readelf READELF --stamp FILE
                        [--library ARCHIVE]... (--object OWNER SOURCE COPY)...
OWNER is the program's name, or "-" for an object that several programs share.
"""
import argparse
import collections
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


def section_names(readelf, path):
    out = subprocess.run([readelf, "-W", "-S", path], check=True, capture_output=True,
                         text=True).stdout
    return {line.split("]", 1)[1].split()[0] for line in out.splitlines()
            if line.strip().startswith("[") and "]" in line and line.split("]", 1)[1].split()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", required=True)
    parser.add_argument("--objcopy", required=True)
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--stamp", required=True)
    parser.add_argument("--library", action="append", default=[])
    parser.add_argument("--object", nargs=3, action="append", default=[],
                        metavar=("OWNER", "SOURCE", "COPY"))
    args = parser.parse_args()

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
            if f".bss.{name}" not in section_names(args.readelf, largest[1]):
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
