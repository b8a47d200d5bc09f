/* The test programs' layout (tests/guest/support/guest_test.ld) with the memory copy and the
   fighter creation pinned at their addresses in the guest address map, and the game's words
   from the player entries to the pad records reserved at theirs. */
OUTPUT_FORMAT("elf32-tradlittlemips")
OUTPUT_ARCH(mips)
ENTRY(_start)
INCLUDE talvok_guest_addresses.ld

PHDRS {
  image PT_LOAD FLAGS(7);
}

SECTIONS {
  . = TALVOK_GUEST_LOAD_BASE;
  .text : {
    KEEP(*(.text.start))
    *(.text.unit0)
    . = ALIGN(0x4000);
    *(.text.unit1)
    *(.text .text.* .pinned_text.*)
    /* Inside an output section the location counter is an offset from its start; code that
       ran past a pinned address stops the link (the counter cannot move back). */
    . = TALVOK_GUEST_SDK_MEMCPY - TALVOK_GUEST_LOAD_BASE;
    KEEP(*(.sdk_memcpy))
    . = TALVOK_GUEST_CREATE_FIGHTER - TALVOK_GUEST_LOAD_BASE;
    KEEP(*(.create_fighter))
    /* The import stubs start a unit of their own: a unit that holds one is dispatched
       function by function from the run loop, where no hook sees the call. */
    . = ALIGN(0x4000);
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
  .bss : ALIGN(16) {
    *(.bss .bss.* COMMON)
    . = ALIGN(16);
  } :image
  /* The game's words the host reads and writes, zeroed, from the player entries to the end of
     the pad records. */
  .game_words TALVOK_GUEST_PLAYER_ENTRIES (NOLOAD) : {
    . = TALVOK_GUEST_PAD_AREA + 600 - TALVOK_GUEST_PLAYER_ENTRIES;
  } :image
  _end = .;

  /DISCARD/ : {
    *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes) *(.mdebug*)
    *(.gcc_compiled_long32) *(.note.GNU-stack) *(.eh_frame) *(.fini_array*)
  }
}
