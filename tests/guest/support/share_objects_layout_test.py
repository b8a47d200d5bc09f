#!/usr/bin/env python3
"""The shared image's zeroed data that several folders name, as share_objects.py lays it and
the guest linker places it. Three folders, one program each: `a` and `c` share a large
fixture, `a` and `b` a small one, and `a` and `b` each declare the frame buffer. Whatever the
order of the objects, every piece a folder names lies apart from the others it names and
before the folder's programs, and `b` does not wait behind the large fixture it never names.

Usage: share_objects_layout_test.py <share_objects.py> <guest gcc> <nm> <objcopy> <readelf>
                                    <scratch folder>
"""
import os
import shutil
import subprocess
import sys

SECTIONS_MARK = "  /* pieces */"
SEGMENTS_MARK = "  /* piece segments */"
CODE_MARK = "  /* members' code */"
FOLDERS = ("a", "b", "c")

# name -> (owner, folders, assembly): each program's entry and own buffer, the fixtures.
OBJECTS = {
    "a1": ("a1", "a", "own_a 0x100\nframe 0x40"),
    "b1": ("b1", "b", "own_b 0x100\nframe 0x80"),
    "c1": ("c1", "c", "own_c 0x100"),
    "large": ("-", "a,c", "large_fixture 0x10000"),
    "small": ("-", "a,b", "small_fixture 0x20"),
}


def assembly(owner, buffers):
    """A program's entry (when it has an owner) and its zeroed buffers, each in a section of
    its own as -fdata-sections gives them."""
    text = ""
    if owner != "-":
        text += "  .section .text.test_main,\"ax\",@progbits\n  .globl test_main\n" \
                "test_main:\n  jr $ra\n  nop\n"
    for line in buffers.split("\n"):
        name, size = line.split()
        text += f"  .section .bss.{name},\"aw\",@nobits\n  .globl {name}\n  .type {name}, @object\n" \
                f"  .size {name}, {size}\n  .align 4\n{name}:\n  .space {size}\n"
    return text


def template(copies):
    folder_starts = "".join(f"  __folder_{f}_start = __members_bss;\n" for f in FOLDERS)
    members = ""
    for name, (owner, folders, _) in OBJECTS.items():
        if owner == "-":
            continue
        start = f"__folder_{folders}_start"
        members += (f"  {start} = ALIGN({start}, 16);\n"
                    f"  .bss.{name} {start} (NOLOAD) : AT({start}) "
                    f"{{ *{os.path.basename(copies[name])}(.bss .bss.*) . = MAX(., 4); }} :{name}\n"
                    "  __members_bss_end = MAX(__members_bss_end, .);\n")
    segments = "".join(f"  {name} PT_LOAD FLAGS(6);\n" for name, (owner, _, _) in OBJECTS.items()
                       if owner != "-")
    return (f"OUTPUT_FORMAT(\"elf32-tradlittlemips\")\n"
            f"PHDRS {{\n  image PT_LOAD FLAGS(7);\n{SEGMENTS_MARK}\n{segments}}}\n"
            f"SECTIONS {{\n  . = 0x08804000;\n  .text : {{\n{CODE_MARK}\n  *(.text .text.*) }} :image\n"
            f"  . = ALIGN(16);\n  __members_bss = .;\n  __members_bss_end = .;\n{folder_starts}"
            f"{SECTIONS_MARK}\n{members}  . = __members_bss_end;\n"
            f"  .bss : {{ *(.bss .bss.*) }} :image\n"
            "  /DISCARD/ : { *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.gnu.attributes) }\n}\n")


def layout(tools, scratch, order):
    """Addresses and sizes of the linked image's symbols with the objects given in `order`."""
    share, gcc, nm, objcopy, readelf = tools
    if os.path.isdir(scratch):
        shutil.rmtree(scratch)
    os.makedirs(scratch)
    arguments, copies = [], {}
    for name in order:
        owner, folders, buffers = OBJECTS[name]
        source = os.path.join(scratch, f"{name}.S")
        with open(source, "w", encoding="utf-8") as handle:
            handle.write(assembly(owner, buffers))
        subprocess.run([gcc, "-c", source, "-o", source + ".o"],
                       check=True)
        copies[name] = os.path.join(scratch, f"{name}.copy.o")
        arguments += ["--object", owner, folders, source + ".o", copies[name]]
    with open(os.path.join(scratch, "image.ld.in"), "w", encoding="utf-8") as handle:
        handle.write(template(copies))
    script = os.path.join(scratch, "image.ld")
    subprocess.run([sys.executable, share, "--nm", nm, "--objcopy", objcopy, "--readelf", readelf,
                    "--stamp", os.path.join(scratch, "stamp"),
                    "--script-template", os.path.join(scratch, "image.ld.in"), "--script", script,
                    "--sections-mark", SECTIONS_MARK, "--segments-mark", SEGMENTS_MARK,
                    "--code-mark", CODE_MARK]
                   + arguments, check=True)
    elf = os.path.join(scratch, "image.elf")
    subprocess.run([gcc, "-nostdlib", "-static",
                    f"-Wl,-T,{script}"] + [copies[name] for name in order] + ["-o", elf],
                   check=True)
    out = subprocess.run([nm, "-S", elf], check=True, capture_output=True, text=True).stdout
    symbols = {}
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 4:
            symbols[fields[3]] = (int(fields[0], 16), int(fields[1], 16))
    return symbols


def faults_of(symbols):
    named = {"a": ("large_fixture", "small_fixture", "frame"), "b": ("small_fixture", "frame"),
             "c": ("large_fixture",)}
    faults = []
    for folder, pieces in named.items():
        own = symbols[f"own_{folder}"][0]
        for piece in pieces:
            start, size = symbols[piece]
            if start + size > own:
                faults.append(f"folder {folder}'s program lies inside {piece}")
            for other in pieces:
                other_start, other_size = symbols[other]
                if other < piece and start < other_start + other_size and other_start < start + size:
                    faults.append(f"{piece} and {other}, which folder {folder} names, overlap")
    if symbols["frame"][1] != 0x80:
        faults.append("the frame buffer is not the larger declaration's")
    large_start, large_size = symbols["large_fixture"]
    if symbols["own_b"][0] >= large_start + large_size:
        faults.append("folder b waits behind the large fixture it does not name")
    return faults


def main():
    tools, scratch = sys.argv[1:6], sys.argv[6]
    orders = {"large fixture first": ("large", "small", "a1", "b1", "c1"),
              "small fixture first": ("small", "large", "c1", "b1", "a1")}
    faults = []
    for label, order in orders.items():
        faults += [f"{label}: {fault}" for fault in faults_of(layout(tools, scratch, order))]
    if faults:
        sys.exit("\n".join(faults))
    print(f"{len(orders)} orders laid out apart")


if __name__ == "__main__":
    main()
