"""Wraps a guest ELF module in the 0x150-byte "~PSP" header that the system's module loader
reads: the module name, and the sizes and alignments of its loadable segments."""
import argparse
import struct

HEADER_BYTES = 0x150
NAME_OFFSET = 10
NAME_BYTES = 28
ALIGNMENT_OFFSET = 60
SIZE_OFFSET = 84
SEGMENTS = 4
# The loader's alignment field is 16 bits: page-aligned ELF segments are placed on 64 bytes.
LARGEST_ALIGNMENT = 64


def load_segments(elf):
    if elf[:4] != b"\x7fELF" or elf[4] != 1 or elf[5] != 1:
        raise ValueError("not a little-endian 32-bit ELF file")
    phoff, = struct.unpack_from("<I", elf, 28)
    phentsize, phnum = struct.unpack_from("<HH", elf, 42)
    segments = []
    for i in range(phnum):
        kind, _, _, _, _, memsz, _, align = struct.unpack_from("<8I", elf, phoff + i * phentsize)
        if kind == 1:
            segments.append((memsz, align))
    if not 1 <= len(segments) <= SEGMENTS:
        raise ValueError(f"{len(segments)} loadable segments")
    return segments


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--elf", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    elf = open(args.elf, "rb").read()
    name = args.name.encode("ascii")
    if len(name) >= NAME_BYTES:
        raise ValueError("module name too long")
    header = bytearray(HEADER_BYTES)
    header[0:4] = b"~PSP"
    header[NAME_OFFSET:NAME_OFFSET + len(name)] = name
    for i, (size, align) in enumerate(load_segments(elf)):
        struct.pack_into("<H", header, ALIGNMENT_OFFSET + 2 * i, min(align, LARGEST_ALIGNMENT))
        struct.pack_into("<I", header, SIZE_OFFSET + 4 * i, size)
    with open(args.out, "wb") as out:
        out.write(bytes(header) + elf)


if __name__ == "__main__":
    main()
