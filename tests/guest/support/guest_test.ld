/* Test programs: the sections of Talvok7Main's layout from 0x08804000. Code units 0 to 3
   each begin at a 16 KiB boundary (unit 1 at the one after a straddling function), the other
   code follows them, and the import stubs come right after the code. Every function starts at
   a multiple of 16 bytes: an edit that grows one by less than its padding moves no other, so
   the generator rewrites only the unit that holds it. A shared image also gives each library
   member's code a slot of its own (share_objects.py). */
OUTPUT_FORMAT("elf32-tradlittlemips")
OUTPUT_ARCH(mips)
ENTRY(_start)

PHDRS {
  image PT_LOAD FLAGS(7);
}

SECTIONS {
  . = 0x08804000;
  .text : SUBALIGN(16) {
    KEEP(*(.text.start))
    *(.text.unit0)
    /* Code that crosses the boundary of units 0 and 1: its first 64 bytes end unit 0. */
    . = MAX(., ALIGN(0x4000) - 0x40);
    *(.text.straddle)
    . = ALIGN(0x4000);
    *(.text.unit1)
    . = ALIGN(0x4000);
    *(.text.unit2)
    . = ALIGN(0x4000);
    *(.text.unit3)
    /* library members' code */
    *(.text .text.* .pinned_text.*)
  } :image
  .sceStub.text : { KEEP(*(.sceStub.text)) } :image

  .rodata.sceModuleInfo : { KEEP(*(.rodata.sceModuleInfo)) } :image
  .rodata : {
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  } :image
  .lib.ent : { __lib_ent_top = .; KEEP(*(.lib.ent)) __lib_ent_bottom = .; } :image
  .lib.stub : { __lib_stub_top = .; KEEP(*(.lib.stub)) __lib_stub_bottom = .; } :image

  .data : ALIGN(16) {
    *(.data .data.*)
  } :image
  _gp = ALIGN(16) + 0x7FF0;
  /* The game's frame display list, aligned to its size so that it never crosses a 16 MiB
     boundary (the GE's rule, which the game checks at start). Dropped when no program has it. */
  .bss.display_list (NOLOAD) : ALIGN(0x100000) { *(.bss.pin.DISPLAY_LIST) } :image
  .bss : ALIGN(16) {
    *(.bss .bss.* COMMON)
    . = ALIGN(16);
  } :image
  _end = .;
  /* Zeroed data that must lie at the same address in the PSP and the Linux build (lists of
     guest addresses): FIXED_ADDRESS in guest_test.h. Dropped when no program uses it. Its
     address is above the largest image that has it (a shared image with the frame display
     list and its members' zeroed data) and its end below the test input at 0x09800000. */
  .fixed_data 0x08E00000 (NOLOAD) : { *(.fixed_data) } :image
  ASSERT(SIZEOF(.fixed_data) == 0 || _end <= ADDR(.fixed_data),
         "the image's zeroed data runs into the fixed-address data: raise .fixed_data")
  ASSERT(SIZEOF(.fixed_data) == 0 || ADDR(.fixed_data) + SIZEOF(.fixed_data) <= 0x09800000,
         "the fixed-address data runs into the test input")

  /DISCARD/ : {
    *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes) *(.mdebug*)
    *(.gcc_compiled_long32) *(.note.GNU-stack) *(.eh_frame) *(.fini_array*)
  }
}
