#!/usr/bin/env python3
"""Writes a guest module's module information and import tables from its import list.

The import list (module, NID, function name per line, '#' comments) is the one place where a
guest executable's imports are named. From it this tool writes an assembler file with

  * the module information in .rodata.sceModuleInfo (attributes, version, name, gp, the
    bounds of the export and import tables),
  * one 20-byte import entry per module in .lib.stub (name address, version, flags, length in
    words, variable count, stub count, NID table, stub table),
  * the NID tables (.rodata.sceNid) and module names (.rodata.sceResident),
  * one 8-byte stub per import in .sceStub.text, labelled with the function's name. The host
    serves every stub by its address, so the stub code ("jr ra; nop") never runs.

and, when asked, the function-name file that the host reads beside the program.
"""
import argparse
import os
import re
import sys

from generated_file import write_if_changed

NAME_RE = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
NID_RE = re.compile(r"^0x[0-9A-Fa-f]{8}$")


class ListError(Exception):
    pass


def read_import_lists(paths):
    """Returns [(module, [(nid, name), ...]), ...] with modules in first-seen order."""
    modules = {}
    order = []
    seen_keys = {}
    seen_names = {}
    for path in paths:
        read_one_list(path, modules, order, seen_keys, seen_names)
    return [(module, modules[module]) for module in order]


def read_one_list(path, modules, order, seen_keys, seen_names):
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, start=1):
            line = raw.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split(",")
            if len(fields) != 3:
                raise ListError(f"{path}:{number}: expected module,NID,name")
            module, nid_text, name = fields
            if not NAME_RE.match(module):
                raise ListError(f"{path}:{number}: bad module name '{module}'")
            if not NID_RE.match(nid_text):
                raise ListError(f"{path}:{number}: NID must be 0x and eight hex digits")
            if not NAME_RE.match(name):
                raise ListError(f"{path}:{number}: bad function name '{name}'")
            nid = int(nid_text, 16)
            earlier = seen_keys.get((module, nid))
            if earlier is not None:
                # A test's own list may repeat a row of the game's list word for word: the
                # import is made once.
                if earlier[0] == name and earlier[1] != path:
                    continue
                raise ListError(f"{path}:{number}: {module} 0x{nid:08X} listed twice")
            if name in seen_names:
                raise ListError(f"{path}:{number}: {name} already imported at "
                                f"{seen_names[name]}")
            seen_keys[(module, nid)] = (name, path)
            seen_names[name] = f"{path}:{number}"
            if module not in modules:
                modules[module] = []
                order.append(module)
            modules[module].append((nid, name))


def module_info_asm(name, attributes, version):
    encoded = name.encode("ascii")
    if len(encoded) > 27:
        raise ListError(f"module name '{name}' is longer than 27 characters")
    return [
        '\t.section .rodata.sceModuleInfo,"a",@progbits',
        "\t.align 4",
        "\t.globl module_info",
        "\t.type module_info, @object",
        "\t.size module_info, 52",
        "module_info:",
        f"\t.half 0x{attributes:04X}",
        f"\t.byte {version[0]}, {version[1]}",
        f'\t.ascii "{name}"',
        f"\t.space {28 - len(encoded)}",
        "\t.word _gp",
        "\t.word __lib_ent_top, __lib_ent_bottom",
        "\t.word __lib_stub_top, __lib_stub_bottom",
    ]


def import_tables_asm(modules):
    lines = []
    for index, (module, imports) in enumerate(modules):
        lines += [
            '\t.section .rodata.sceResident,"a",@progbits',
            f"import_module_name_{index}:",
            f'\t.asciz "{module}"',
            '\t.section .rodata.sceNid,"a",@progbits',
            "\t.align 2",
            f"import_nids_{index}:",
        ]
        lines += [f"\t.word 0x{nid:08X}" for nid, _ in imports]
        lines += [
            '\t.section .lib.stub,"a",@progbits',
            "\t.align 2",
            f"\t.word import_module_name_{index}",
            "\t.half 0x0011, 0x4001",
            "\t.byte 5, 0",
            f"\t.half {len(imports)}",
            f"\t.word import_nids_{index}, import_stubs_{index}",
            '\t.section .sceStub.text,"ax",@progbits',
            "\t.align 2",
            f"import_stubs_{index}:",
        ]
        for _, name in imports:
            lines += [f"\t.globl {name}", f"{name}:", "\tjr $ra", "\tnop"]
    return lines


def names_file(module_name, modules, list_paths):
    sources = ", ".join(os.path.basename(path) for path in list_paths)
    lines = [f"# Function names of the imports of {module_name}: module,NID,name.",
             f"# Written by the build from {sources}."]
    for module, imports in modules:
        lines += [f"{module},0x{nid:08X},{name}" for nid, name in imports]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--imports", action="append", default=[], required=True)
    parser.add_argument("--module-name", required=True)
    parser.add_argument("--attributes", type=lambda text: int(text, 0), default=0)
    parser.add_argument("--asm", required=True)
    parser.add_argument("--names")
    args = parser.parse_args()

    try:
        modules = read_import_lists(args.imports)
        asm = ["# Generated from the import list; do not edit.", "\t.set noreorder"]
        asm += module_info_asm(args.module_name, args.attributes, (1, 1))
        asm += import_tables_asm(modules)
        write_if_changed(args.asm, "\n".join(asm) + "\n")
        if args.names:
            write_if_changed(args.names, names_file(args.module_name, modules, args.imports))
    except (ListError, OSError) as error:
        print(f"make_module_tables: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
