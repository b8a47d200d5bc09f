#!/usr/bin/env python3
"""The libraries' code as share_objects.py lays it in a shared image, each member in a slot of
its own, functions at multiples of 16 bytes as the test programs' layout gives them. A library
of two members, `a` (two functions) and `b` (one), is linked as it stands and with a's first
function grown: by less than its padding nothing else moves; by more than a's slot only a's
later function and b's code move, and b's code still begins a slot.

Usage: share_objects_code_slots_test.py <share_objects.py> <guest gcc> <nm> <objcopy>
                                         <readelf> <ar> <scratch folder>
"""
import importlib.util
import os
import shutil
import subprocess
import sys

CODE_MARK = "    /* members' code */"
SECTIONS_MARK = "  /* pieces */"
SEGMENTS_MARK = "  /* piece segments */"


def member_slot(share):
    """The slot size share_objects.py lays the members in."""
    spec = importlib.util.spec_from_file_location("share_objects", share)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.MEMBER_SLOT


def function(name, instructions):
    return (f"  .set noreorder\n  .section .text.{name},\"ax\",@progbits\n"
            f"  .globl {name}\n{name}:\n"
            + "  nop\n" * (instructions - 2) + "  jr $ra\n  nop\n")


def template():
    return ("OUTPUT_FORMAT(\"elf32-tradlittlemips\")\n"
            f"PHDRS {{\n  image PT_LOAD FLAGS(7);\n{SEGMENTS_MARK}\n}}\n"
            "SECTIONS {\n  . = 0x08804000;\n  .text : SUBALIGN(16) {\n"
            f"{CODE_MARK}\n    *(.text .text.*)\n  }} :image\n{SECTIONS_MARK}\n"
            "  /DISCARD/ : { *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.gnu.attributes) }\n}\n")


def addresses(tools, scratch, first_instructions):
    """Each function's address with a's first function of the given length."""
    share, gcc, nm, objcopy, readelf, ar = tools
    if os.path.isdir(scratch):
        shutil.rmtree(scratch)
    os.makedirs(scratch)
    members = {"a": function("a_first", first_instructions) + function("a_second", 4),
               "b": function("b_only", 4)}
    objects = []
    for name, text in members.items():
        source = os.path.join(scratch, f"{name}.S")
        with open(source, "w", encoding="utf-8") as handle:
            handle.write(text)
        subprocess.run([gcc, "-c", source, "-o", source + ".o"], check=True)
        objects.append(source + ".o")
    archive = os.path.join(scratch, "libcode.a")
    subprocess.run([ar, "rcs", archive] + objects, check=True)
    with open(os.path.join(scratch, "image.ld.in"), "w", encoding="utf-8") as handle:
        handle.write(template())
    script = os.path.join(scratch, "image.ld")
    subprocess.run([sys.executable, share, "--nm", nm, "--objcopy", objcopy, "--readelf", readelf,
                    "--stamp", os.path.join(scratch, "stamp"),
                    "--script-template", os.path.join(scratch, "image.ld.in"), "--script", script,
                    "--sections-mark", SECTIONS_MARK, "--segments-mark", SEGMENTS_MARK,
                    "--code-mark", CODE_MARK, "--library", archive], check=True)
    elf = os.path.join(scratch, "image.elf")
    subprocess.run([gcc, "-nostdlib", "-static", "-Wl,--build-id=none", "-e", "a_first",
                    f"-Wl,-T,{script}", "-Wl,--whole-archive", archive, "-Wl,--no-whole-archive",
                    "-o", elf], check=True)
    out = subprocess.run([nm, elf], check=True, capture_output=True, text=True).stdout
    return {fields[2]: int(fields[0], 16) for fields in map(str.split, out.splitlines())
            if len(fields) == 3}


def main():
    tools, scratch = sys.argv[1:7], sys.argv[7]
    slot = member_slot(tools[0])
    before = addresses(tools, scratch, 2)
    faults = []
    if before["b_only"] % slot != 0:
        faults.append(f"b's code does not begin a slot: {before['b_only']:#x}")
    # (case, instructions of a's first function, the functions that must stay, that must move)
    cases = [("grown within its padding", 4, ("a_first", "a_second", "b_only"), ()),
             ("grown past a's slot", 2 + slot // 4, ("a_first",), ("a_second", "b_only"))]
    for label, instructions, stay, move in cases:
        after = addresses(tools, scratch, instructions)
        faults += [f"{label}: {name} moved from {before[name]:#x} to {after[name]:#x}"
                   for name in stay if after[name] != before[name]]
        faults += [f"{label}: {name} stayed at {before[name]:#x}"
                   for name in move if after[name] == before[name]]
        if after["b_only"] % slot != 0:
            faults.append(f"{label}: b's code does not begin a slot: {after['b_only']:#x}")
    if faults:
        sys.exit("\n".join(faults))
    print(f"{len(cases)} edits laid out")


if __name__ == "__main__":
    main()
