#!/usr/bin/env python3
"""Writes the guest address map as a C header and as linker-script symbols.

Each line of the map is name,address,description ('#' starts a comment). The header defines
TALVOK_GUEST_<name> for the game module and the host; the linker-script fragment defines the
symbol TALVOK_GUEST_<name> for the pins of the link.
"""
import argparse
import re
import sys

from generated_file import write_if_changed

NAME_RE = re.compile(r"^[A-Z][A-Z0-9_]*$")
ADDRESS_RE = re.compile(r"^0x[0-9A-F]{8}$")


def read_map(path):
    entries = []
    names = set()
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, start=1):
            line = raw.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split(",", 2)
            if len(fields) != 3 or not fields[2]:
                raise ValueError(f"{path}:{number}: expected name,address,description")
            name, address, description = fields
            if not NAME_RE.match(name) or name in names:
                raise ValueError(f"{path}:{number}: bad or repeated name '{name}'")
            if not ADDRESS_RE.match(address):
                raise ValueError(f"{path}:{number}: address must be 0x and 8 upper-case digits")
            value = int(address, 16)
            if not 0x08000000 <= value <= 0x0A000000:
                raise ValueError(f"{path}:{number}: {address} is outside guest RAM")
            names.add(name)
            entries.append((name, value, description))
    return entries


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--linker", required=True)
    args = parser.parse_args()
    try:
        entries = read_map(args.map)
    except (ValueError, OSError) as error:
        print(f"make_address_map: {error}", file=sys.stderr)
        return 1
    header = ["/* Generated from guest_address_map.csv; do not edit. */",
              "#ifndef TALVOK_GUEST_ADDRESSES_H", "#define TALVOK_GUEST_ADDRESSES_H", ""]
    linker = ["/* Generated from guest_address_map.csv; do not edit. */"]
    for name, value, description in entries:
        header += [f"/* {description} */", f"#define TALVOK_GUEST_{name} 0x{value:08X}u"]
        linker.append(f"TALVOK_GUEST_{name} = 0x{value:08X};")
    header += ["", "#endif"]
    write_if_changed(args.header, "\n".join(header) + "\n")
    write_if_changed(args.linker, "\n".join(linker) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
