#!/usr/bin/env python3
"""Writes the guest address map as a C header and as linker-script symbols.

Each line of the map is name,address,size,description ('#' starts a comment). The header
defines TALVOK_GUEST_<name> (and TALVOK_GUEST_<name>_SIZE for a pin) for the game module and
the host; the linker-script fragment defines the symbol TALVOK_GUEST_<name>. A non-zero size
pins a record: the pin fragment, included in the executable's linker script between its
data and its .bss, places section .bss.pin.<name> at the address and fails the link unless
it is exactly that long and clear of what lies before it.
"""
import argparse
import re
import sys

from generated_file import write_if_changed

NAME_RE = re.compile(r"^[A-Z][A-Z0-9_]*$")
ADDRESS_RE = re.compile(r"^0x[0-9A-F]{8}$")
SIZE_RE = re.compile(r"^(0|[1-9][0-9]*)$")


def read_map(path):
    entries = []
    names = set()
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, start=1):
            line = raw.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split(",", 3)
            if len(fields) != 4 or not fields[3] or not SIZE_RE.match(fields[2]):
                raise ValueError(f"{path}:{number}: expected name,address,size,description")
            name, address, size, description = fields
            if not NAME_RE.match(name) or name in names:
                raise ValueError(f"{path}:{number}: bad or repeated name '{name}'")
            if not ADDRESS_RE.match(address):
                raise ValueError(f"{path}:{number}: address must be 0x and 8 upper-case digits")
            value = int(address, 16)
            if not 0x08000000 <= value <= 0x0A000000:
                raise ValueError(f"{path}:{number}: {address} is outside guest RAM")
            size = int(size)
            if value + size > 0x0A000000:
                raise ValueError(f"{path}:{number}: {name} runs past the end of guest RAM")
            names.add(name)
            entries.append((name, value, size, description))
    pin_end = 0
    for name, value, size, _ in entries:
        if size == 0:
            continue
        if value < pin_end:
            raise ValueError(f"pin {name} at 0x{value:08X} overlaps the pin before it or is "
                             "out of address order")
        pin_end = value + size
    return entries


def pin_fragment(entries):
    lines = ["/* Generated from guest_address_map.csv; do not edit. The pinned records in",
             "   address order, each an output section of its own. */"]
    for name, value, size, _ in entries:
        if size == 0:
            continue
        section = f".bss.pin.{name}"
        lines += [f'ASSERT(. <= 0x{value:08X}, "the image runs into the pin {name}")',
                  f"{section} 0x{value:08X} : {{ KEEP(*({section})) }} :image",
                  f'ASSERT(SIZEOF({section}) == {size}, "the pin {name} is not {size} bytes long")']
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--linker", required=True)
    parser.add_argument("--pins", required=True)
    args = parser.parse_args()
    try:
        entries = read_map(args.map)
    except (ValueError, OSError) as error:
        print(f"make_address_map: {error}", file=sys.stderr)
        return 1
    header = ["/* Generated from guest_address_map.csv; do not edit. */",
              "#ifndef TALVOK_GUEST_ADDRESSES_H", "#define TALVOK_GUEST_ADDRESSES_H", ""]
    linker = ["/* Generated from guest_address_map.csv; do not edit. */"]
    for name, value, size, description in entries:
        header += [f"/* {description} */", f"#define TALVOK_GUEST_{name} 0x{value:08X}u"]
        if size:
            header.append(f"#define TALVOK_GUEST_{name}_SIZE {size}u")
        linker.append(f"TALVOK_GUEST_{name} = 0x{value:08X};")
    header += ["", "#endif"]
    write_if_changed(args.header, "\n".join(header) + "\n")
    write_if_changed(args.linker, "\n".join(linker) + "\n")
    write_if_changed(args.pins, pin_fragment(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main())
