/* The disc's font library module: one loadable segment from 0x08804000. */
OUTPUT_FORMAT("elf32-tradlittlemips")
OUTPUT_ARCH(mips)
ENTRY(_start)

PHDRS {
  image PT_LOAD FLAGS(7);
}

SECTIONS {
  . = 0x08804000;
  .text : { KEEP(*(.text.start)) *(.text .text.* .pinned_text.*) } :image
  .sceStub.text : { KEEP(*(.sceStub.text)) } :image
  .rodata.sceModuleInfo : { KEEP(*(.rodata.sceModuleInfo)) } :image
  .rodata : {
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(.init_array .init_array.*))
    __init_array_end = .;
  } :image
  .lib.ent : { __lib_ent_top = .; KEEP(*(.lib.ent)) __lib_ent_bottom = .; } :image
  .lib.stub : { __lib_stub_top = .; KEEP(*(.lib.stub)) __lib_stub_bottom = .; } :image
  .data : ALIGN(16) { *(.data .data.*) } :image
  _gp = ALIGN(16) + 0x7FF0;
  .bss : ALIGN(16) { *(.bss .bss.* COMMON) . = ALIGN(16); } :image
  _end = .;
  /DISCARD/ : {
    *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes) *(.mdebug*)
    *(.gcc_compiled_long32) *(.note.GNU-stack) *(.eh_frame) *(.fini_array*)
  }
}
